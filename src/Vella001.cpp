/*
 * Runs the program's window, a drawing whose hot spots act as buttons, with a text line that names
 * the last one hit. DrawingEventCallback turns the control's events into MQ entries and posts one
 * DrawingEvent for each; OnWindowEvent takes the entries off in order and moves objects, changes
 * shadows or rewrites the text. The flags and object numbers below carry the state from one event
 * to the next. Main has to fill Running before the controller runs, because Init reaches the
 * window, toolbar and resizer through it.
 */
#include "Vella001.h"

#include "Vellamore.h"
#include "platform/classlib/ToolbarLink.h"
#include "platform/runtime/Threads.h"
#include "platform/text/TextToNumber.h"
#include "platform/window/Window.h"

#include <cstdlib>
#include <new>
#include <string>

using platform::ClearByDescriptor;
using platform::DISPID::MouseMove;
using platform::DrawControl;
using platform::EventResult;
using platform::FixedString;
using platform::ModuleRecord;
using platform::OleEventParam;
using platform::OleEventParams;
using platform::PostEvent;
using platform::PropertyGet;
using platform::Queue;
using platform::StringAssign;
using platform::StringCompare;
using platform::TextToNumber;
using platform::ThreadInstance;
using platform::ToolbarLink;
using platform::Window;

MQRecord MQ;
// Tied to MQ for good: adding stores what MQ holds and getting fills it, so the queue calls below
// name no record.
Queue<MQRecord> MQEntries{MQ};

// Constant-initialised: no constructor runs at start and no destructor at the end.
constinit DrawControl Draw;

std::int32_t TextObject = 0;
// The object a MouseDown will press. It keeps its value when the pointer leaves the hot spot.
std::int32_t HotObject = 0;
std::int32_t ShadowOfsX = 0;
std::int32_t ShadowOfsY = 0;
// 1 while an object is shifted by a press, so that a MouseUp without a press moves nothing and a
// second MouseDown does not shift again.
std::int32_t ButtonPressed = 0;
std::int32_t OverHotSpot = 0;
std::int32_t WindowThread = 0;

namespace {

constexpr int OleControl = 3;       // ?OLE
constexpr int FileMenu = 1;         // ?FILE
constexpr std::int32_t MoveCurrentObject = 4096;
constexpr char ClickedPrefix[] = "The  button last clicked: ";

// What MainWindow reaches of the Main that runs it: Main's window structure,
// toolbar link and resizer, for as long as that Main runs.
struct MainObjects {
    Window* structure = nullptr;
    ToolbarLink* toolbar = nullptr;
    MainResizer* resizer = nullptr;
};
MainObjects Running;

std::int32_t EventParamAsNumber(const OleEventParams& params, int n)
{
    return TextToNumber(OleEventParam(params, n));
}

}  // namespace

void MainResizer::Init(std::uint8_t strategy, std::uint8_t setMinSize, std::uint8_t setMaxSize)
{
    WindowResizer::Init(strategy, setMinSize, setMaxSize);
    AssignParents();
}

void Main()
{
    std::uint8_t& responseCode = ThreadInstance(ResponseCode);
    Window* structure = platform::WindowResourceLoad("Vellamore$Vella001", "P1$WINDOW");

    // The controller's block comes zeroed and goes back without a destructor call:
    // its Shutdown has already released everything it held.
    void* block = std::calloc(1, sizeof(MainWindow));
    ToolbarLink toolbar{};
    MainResizer resizer{};
    Running = {structure, &toolbar, &resizer};
    auto* controller = new (block) MainWindow;

    // Run covers Init, the event loop and Shutdown, and returns RESPONSE or, when that is 0, the
    // controller's default result.
    responseCode = controller->Run();

    std::free(block);
    Running = {};
    platform::WindowFree(structure);
}

// Sets up the window and its drawing. A result other than benign makes Run skip the event loop,
// though it still calls Shutdown.
std::uint8_t MainWindow::Init()
{
    std::uint8_t& requestCode = ThreadInstance(RequestCode);
    std::int32_t& navigationRequest = ThreadInstance(NavigationRequest);
    std::uint8_t& responseCode = ThreadInstance(ResponseCode);

    // Recorded as this thread's current procedure until Shutdown takes it back.
    Errors->SetCurrentProcedure("Main", false);

    // The base set-up takes its own copy of REQUEST, so it is set first.
    REQUEST = requestCode;
    if (std::uint8_t result = WindowController::Init(); result != 0)
        return result;

    // The control that the base class selects when the window's open event arrives.
    FIRSTFIELD = FileMenu;
    VCRREQUEST = &navigationRequest;
    ERRORS = &*Errors;
    AttachToolbar(*Running.toolbar);
    // REQUEST already holds the caller's value, so the thread's own variables can start afresh.
    requestCode = 0;
    responseCode = 0;
    // Opening sets MYWINDOW, without which RegisterAlertKeys would do nothing.
    OpenWindow(*Running.structure, nullptr);
    Running.resizer->Init(1, 0, 0);
    AttachResizer(*Running.resizer);
    RegisterAlertKeys();

    // Set before the drawing control exists: the event procedure posts to it.
    WindowThread = platform::ThreadNumber();
    Draw.Init(*Running.structure, OleControl);
    platform::OleSetEventHandler(OleControl, DrawingEventCallback);
    Draw.SetEventMask(-1);
    // The offsets are also the distance a press travels. With 10 and 10, an object at 50, 50 moves
    // to 60, 60 and its shadow offset drops to 0, so the shadow's place is where the object now
    // lies; the release moves it back by 10 and restores the offset.
    ShadowOfsX = 10;
    ShadowOfsY = 10;
    (void)Draw.LoadPicture("Vellamore.mdp", 0, 0);
    Draw.SetHotSpots(1);
    Draw.AddObject(10, 50, 50, 50, 50);
    Draw.SetFontBold(1);
    Draw.SetFontSize(18);
    Draw.SetTextColor(0);
    (void)Draw.SetText(ClickedPrefix);
    // Kept so that the HitObject branch can find the text again after the selection has moved on.
    TextObject = Draw.Current();
    return 0;
}

// The name recorded by Init is taken back only once the base class has shut down with 0, which
// keeps the two calls paired.
std::uint8_t MainWindow::Shutdown()
{
    if (std::uint8_t result = WindowController::Shutdown(); result != 0)
        return result;
    Errors->SetCurrentProcedure("", true);
    return 0;
}

// Reached for events that belong to no control, which is why the callback posts with field 0.
// Every event, DrawingEvent included, goes on to the base class, which handles opening and
// closing.
EventResult MainWindow::OnWindowEvent()
{
    FixedString<32> ButtonName;

    if (platform::CurrentEvent() == DrawingEvent) {
        // A get that finds no entry leaves the buffer as it was: the record read or
        // written last is then handled again, and the delete below removes nothing.
        QueueGetByPosition(MQEntries, 1);
        const std::string_view name = MQ.MESSAGENAME.Clipped();

        if (StringCompare(name, "OnHotSpot") == 0) {
            // An LPARAM3 of 1 means off the hot spot; any other value, 0 included, means over it.
            OverHotSpot = MQ.LPARAM3 == 1 ? 0 : 1;
            if (OverHotSpot == 1)
                HotObject = MQ.LPARAM4;
        } else if (StringCompare(name, "HitObject") == 0) {
            // The text can only be changed while it is the current object. The old selection must
            // come back afterwards, because MouseUp moves and shades whatever is current.
            const std::int32_t saved = Draw.Current();
            StringAssign(ButtonName, Draw.ObjTags("VellName"));
            Draw.SetCurrent(TextObject);
            (void)Draw.SetText(std::string(ClickedPrefix) + std::string(ButtonName.view()));
            Draw.SetCurrent(saved);
        } else if (StringCompare(name, "MouseUp") == 0) {
            if (ButtonPressed != 0) {
                (void)Draw.MoveObjects(-ShadowOfsX, -ShadowOfsY, MoveCurrentObject);
                Draw.SetObjShadowOfsX(ShadowOfsX);
                Draw.SetObjShadowOfsY(ShadowOfsY);
                ButtonPressed = 0;
            }
        } else if (StringCompare(name, "MouseDown") == 0) {
            // Needs both a hot spot under the pointer and no press in progress.
            if (OverHotSpot != 0 && ButtonPressed == 0) {
                Draw.SetCurrent(HotObject);
                (void)Draw.MoveObjects(ShadowOfsX, ShadowOfsY, MoveCurrentObject);
                Draw.SetObjShadowOfsX(0);
                Draw.SetObjShadowOfsY(0);
                ButtonPressed = 1;
            }
        }
        // Removes the entry just handled, so that the next DrawingEvent finds its successor at
        // position 1.
        QueueDeleteCurrent(MQEntries);
    }
    return WindowController::OnWindowEvent();
}

// Runs for each event of the drawing control and leaves the drawing itself alone; the changes wait
// for the window's own event handling. It returns 1 in every case.
std::int32_t DrawingEventCallback(const OleEventParams& params, std::int32_t control, std::int32_t dispid)
{
    // The control reports every mouse move; they cost nothing here.
    if (dispid == MouseMove)
        return 1;

    const std::string name = PropertyGet("LastEventName", control, nullptr);
    if (StringCompare(name, "OnHotSpot") == 0) {
        StringAssign(MQ.MESSAGENAME, "OnHotSpot");
        MQ.LPARAM1 = EventParamAsNumber(params, 1);
        MQ.LPARAM2 = EventParamAsNumber(params, 2);
        MQ.LPARAM3 = EventParamAsNumber(params, 3);
        // Taken now, since the selection may have changed by the time the window reads the entry.
        MQ.LPARAM4 = Draw.Current();
        // Added before the post, so the entry is there when the window handles the event.
        QueueAdd(MQEntries);
        PostEvent(DrawingEvent, 0, WindowThread);
    } else if (StringCompare(name, "HitObject") == 0) {
        StringAssign(MQ.MESSAGENAME, "HitObject");
        // No parameters are stored, as the window looks up the hit object's tag itself.
        QueueAdd(MQEntries);
        PostEvent(DrawingEvent, 0, WindowThread);
    } else if (StringCompare(name, "MouseUp") == 0) {
        StringAssign(MQ.MESSAGENAME, "MouseUp");
        MQ.LPARAM1 = EventParamAsNumber(params, 1);
        QueueAdd(MQEntries);
        PostEvent(DrawingEvent, 0, WindowThread);
    } else if (StringCompare(name, "MouseDown") == 0) {
        StringAssign(MQ.MESSAGENAME, "MouseDown");
        MQ.LPARAM1 = EventParamAsNumber(params, 1);
        QueueAdd(MQEntries);
        PostEvent(DrawingEvent, 0, WindowThread);
    } else if (StringCompare(name, "DblClick") == 0) {
        // Acts at once, ahead of entries still queued, and posts nothing.
        ButtonPressed = 0;
    }
    return 1;
}

void WindowModuleSetUp()
{
    ClearByDescriptor(MQ);
    // Draw is a DrawControl from load (constant-initialised above); nothing to build.
    platform::OleRegisterControlKind();
}

void WindowModuleTearDown()
{
    // Drops entries the window never got to.
    QueueRelease(MQEntries);
}

ModuleRecord WindowModuleRecord()
{
    // The last two places are the per-thread set-up and tear-down, which this module does not
    // need.
    return {"Vella001", 5, WindowModuleSetUp, WindowModuleTearDown, nullptr, nullptr};
}
