/*
 * Opens window structures as live windows and hands what happens to them, as queued events, to the
 * loop that runs each window. OpenWindow reads and parses the module's resource, builds the
 * controls, queues the first event and then has the backend make the native window. PostEvent, the
 * close requests and the Report functions feed the same queue, and NextEvent takes from it,
 * dispatching native input while it is empty. A successful post wakes the backend, so a loop
 * blocked there looks at its queue again. Window states, queues and the table of open windows are
 * shared between threads under g_lock.
 */
#include "platform/window/Window.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Threads.h"
#include "platform/window/BackendWindow.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/Event.h"
#include "platform/window/EventQueue.h"
#include "platform/window/NativeMessageQueue.h"
#include "platform/window/StructureParser.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowStructure.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace platform {

// A window structure bound to its module and label, and while it is open the
// window made from it. What posts may touch from other threads (the state and the
// event queue) is guarded by the runtime's lock; the rest belongs to the thread
// that opened the window.
class Window {
public:
    // Only an Open window takes posts and yields events. Closing refuses both while the controls
    // and surfaces are taken apart outside the lock.
    enum class State { Closed, Open, Closing };

    Window(std::string_view moduleTag, std::string_view label) : m_moduleTag(moduleTag), m_label(label) {}

    const std::string m_moduleTag;
    const std::string m_label;

    State m_state = State::Closed;
    EventQueue m_events;
    // CloseWindow finds the window's list in g_openWindows by this number, not by the thread it is
    // called on.
    int m_thread = 0;

    // Menu reports index the records of this structure, not m_controls, which may lack some of
    // them.
    std::optional<WindowStructure> m_structure;
    std::vector<Control> m_controls;
    std::unique_ptr<BackendWindow> m_native;
    // Keyed by control number and filled on first use by ControlSurface. Nothing here deletes the
    // pointers; they are dropped just before m_native goes.
    std::map<int, NativeWindow*> m_surfaces;
    DialogUnits m_units;
    // Set from the Imm attribute at each opening, so a SetImmediate made before OpenWindow does
    // not last.
    bool m_immediate = false;
    std::set<int> m_alertKeys;
};

namespace {

constexpr int MainThread = 1;

// Guards the two variables below and each window's state, thread number and event queue. It is not
// recursive: code that holds it must call PostLocked, not Post, and must not call CloseWindow or
// IsOpen.
std::mutex g_lock;
// The open windows of each thread by thread number, the current one last.
std::map<int, std::vector<Window*>> g_openWindows;
// A request to end the program that came while thread 1 had no window open.
bool g_programCloseRequested = false;

// Atomic because Wake reads it on whatever thread posts, without g_lock.
std::atomic<WindowBackend*> g_backend{nullptr};

// Builders are registered at module set-up, before any window opens, so the table
// needs no lock.
std::map<ControlKind, ControlBuilder>& Builders()
{
    // Made on first use, so a registration that runs during static initialisation finds a
    // constructed map.
    static std::map<ControlKind, ControlBuilder> builders;
    return builders;
}

// The event NextEvent last took on this thread, whichever window it came from. Keycode,
// CurrentEvent, CurrentField and FinishEvent read it.
thread_local QueuedEvent t_current;

bool IsMenuKind(ControlKind kind)
{
    return kind == ControlKind::MenuBar || kind == ControlKind::Menu || kind == ControlKind::MenuItem;
}

// Under g_lock.
Window* CurrentWindowOf(int thread)
{
    const auto found = g_openWindows.find(thread);
    return found == g_openWindows.end() || found->second.empty() ? nullptr : found->second.back();
}

// Under g_lock. False when the event is dropped: the window is not open (or is
// closing), or its queue is full.
bool PostLocked(Window& window, const QueuedEvent& event)
{
    // The state is tested first, so a closing window's queue is left alone. Any result but Full
    // counts as posted and leads to a wake-up.
    return window.m_state == Window::State::Open && window.m_events.Post(event) != EventQueue::PostResult::Full;
}

void Wake()
{
    if (WindowBackend* backend = g_backend.load())
        backend->Wake();
}

void Post(Window& window, const QueuedEvent& event)
{
    // Carries the result out of the locked block, so that the backend is woken after g_lock is
    // released.
    bool posted = false;
    {
        std::lock_guard lock(g_lock);
        posted = PostLocked(window, event);
    }
    if (posted)
        Wake();
}

// "Vellamore$Vella001" is stored as the resource VELLA001_RSC: the module's own
// name in capitals.
std::string ResourceNameOf(std::string_view moduleTag)
{
    // The last "$" counts, and a tag without one is used whole.
    const std::size_t dollar = moduleTag.rfind('$');
    std::string name(dollar == std::string_view::npos ? moduleTag : moduleTag.substr(dollar + 1));
    // Changes only a to z, whatever the locale; digits and other characters stay as they are.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return name + "_RSC";
}

// Does not return, so ReadStructure can use each result right after its check.
[[noreturn]] void CannotOpen(const Window& window, const std::string& why)
{
    RuntimeError("The window structure " + window.m_label + " of module " + window.m_moduleTag +
                 " cannot be opened: " + why);
}

WindowStructure ReadStructure(WindowBackend& backend, const Window& window)
{
    const std::string resource = ResourceNameOf(window.m_moduleTag);
    const std::optional<std::string> text = backend.ReadResource(resource);
    if (!text)
        CannotOpen(window, "the program holds no resource " + resource +
                               ". The program is incomplete; build or install it again.");
    const StructureParser::Result parsed = StructureParser::Parse(*text);
    if (!parsed.file)
        CannotOpen(window, "the resource " + resource + " does not read as window structures (" + parsed.Report() +
                               "). Correct it and build the program again.");
    // The resource name drops what stands before the "$", so "A$Main" and "B$Main" both lead to
    // MAIN_RSC; only the full tag tells them apart.
    if (parsed.file->moduleTag != window.m_moduleTag)
        CannotOpen(window, "the resource " + resource + " holds the structures of module " + parsed.file->moduleTag +
                               ". Build the program again with the module's own structures.");
    const WindowStructure* structure = parsed.file->Find(window.m_label);
    if (!structure)
        CannotOpen(window, "the resource " + resource + " holds no window labelled " + window.m_label +
                               ". Build the program again with the module's own structures.");
    // Returned as a copy, because the pointer reaches into parsed, which ends with this function.
    return *structure;
}

// The controls of a window that opens, in window order: the menus, which the
// backend makes itself, and every record of a kind that has a builder. A record of
// any other kind is passed over; its number stays taken.
std::vector<Control> MakeControls(const WindowStructure& structure)
{
    std::vector<Control> controls;
    // Maps record indexes to control indexes, -1 for a record passed over. If record 1 of three is
    // skipped, records 0 and 2 become controls 0 and 1, and a child of record 2 gets parentIndex
    // 1.
    std::vector<int> indexOfRecord(structure.records.size(), -1);
    for (std::size_t i = 0; i < structure.records.size(); ++i) {
        const ControlRecord& record = structure.records[i];
        if (!IsMenuKind(record.kind) && Builders().count(record.kind) == 0)
            continue;
        indexOfRecord[i] = static_cast<int>(controls.size());
        Control control;
        control.number = record.number;
        control.useLabel = record.useLabel;
        control.kind = record.kind;
        control.text = record.text;
        control.position = record.position;
        control.standardAction = record.standardAction;
        control.separator = record.separator;
        // Relies on a parent standing before its children in the records, so that its entry is
        // already filled in. A child of a skipped record gets -1, as if it had no parent.
        control.parentIndex = record.parentIndex < 0 ? -1 : indexOfRecord[static_cast<std::size_t>(record.parentIndex)];
        controls.push_back(std::move(control));
    }
    return controls;
}

// The control of that number in a window's controls, const or not.
template <typename Controls>
auto FindIn(Controls& controls, int number) -> decltype(&controls.front())
{
    // 0 is shared by all controls without a use label, so a search for it would give an arbitrary
    // one of them.
    if (number == 0)
        return nullptr;
    for (auto& control : controls) {
        if (control.number == number)
            return &control;
    }
    return nullptr;
}

const Control* Find(const Window& window, int number)
{
    return FindIn(window.m_controls, number);
}

}  // namespace

void RegisterControlBuilder(ControlKind kind, ControlBuilder builder)
{
    // A null builder removes the registration, and windows opened later get no controls of that
    // kind, menus excepted.
    if (builder)
        Builders()[kind] = builder;
    else
        Builders().erase(kind);
}

Window* WindowResourceLoad(std::string_view moduleTag, std::string_view label)
{
    // The tag and label are copied, so the views need not outlive the call. The caller owns the
    // result and gives it back through WindowFree.
    return new Window(moduleTag, label);
}

void WindowFree(Window* window)
{
    if (!window)
        return;
    // Takes the window out of g_openWindows before it is deleted, so no later post can find it
    // there. It does nothing for a window that is not open.
    CloseWindow(*window);
    delete window;
}

void OpenWindow(Window& window, Window* /*owner*/)
{
    // A native window means the window is already open, and a second call changes nothing.
    if (window.m_native)
        return;
    WindowBackend* backend = g_backend.load();
    if (!backend)
        CannotOpen(window, "the window library has not been set up. Set it up before the first window opens.");

    // Read before the window is listed or marked open, so a structure that cannot be read leaves
    // no trace in the shared state.
    window.m_structure = ReadStructure(*backend, window);
    window.m_controls = MakeControls(*window.m_structure);
    window.m_immediate = window.m_structure->attributes.imm;
    window.m_alertKeys.clear();
    window.m_surfaces.clear();

    const int thread = ThreadNumber();
    {
        // The window becomes open and current before its native window exists, so events reported
        // while that is made and shown are queued, behind EVENT::OpenWindow.
        std::lock_guard lock(g_lock);
        window.m_thread = thread;
        window.m_state = Window::State::Open;
        window.m_events.Clear();
        window.m_events.Post({EVENT::OpenWindow, 0, 0});
        g_openWindows[thread].push_back(&window);
        // Hands on a program close that found no window on thread 1. The flag is cleared, so one
        // window gets it, and the program sees that window open before it is asked to close.
        if (thread == MainThread && g_programCloseRequested) {
            g_programCloseRequested = false;
            window.m_events.Post({EVENT::CloseWindow, 0, 0});
        }
    }

    window.m_native = backend->MakeWindow(window, *window.m_structure);
    // Needed before the builders run: ControlSurface converts a control's position to pixels with
    // these units.
    window.m_units = window.m_native->Units();
    // The vector is complete, so the references that builders keep stay valid
    // until the window closes.
    for (Control& control : window.m_controls) {
        // Menus are in m_controls without needing a builder, so the search may find none.
        const auto builder = Builders().find(control.kind);
        if (builder != Builders().end())
            builder->second(window, control);
    }
    // Shown last, so the window appears with what the builders put into it.
    window.m_native->Show();
}

void CloseWindow(Window& window)
{
    {
        std::lock_guard lock(g_lock);
        // Makes a repeated call harmless, including one made from an extension's destructor while
        // the window is closing.
        if (window.m_state != Window::State::Open)
            return;
        window.m_state = Window::State::Closing;
        window.m_events.Clear();
        std::vector<Window*>& open = g_openWindows[window.m_thread];
        // Removes the window wherever it stands in the list, not just at the end. If it was
        // current, the one before it becomes current again.
        open.erase(std::remove(open.begin(), open.end(), &window), open.end());
        if (open.empty())
            g_openWindows.erase(window.m_thread);
    }
    // The extensions go first: what they made may live in the surfaces.
    for (auto control = window.m_controls.rbegin(); control != window.m_controls.rend(); ++control)
        control->extension.reset();
    window.m_surfaces.clear();
    window.m_native.reset();
    window.m_controls.clear();
    // The teardown above ran without the lock, so destructors could call functions that take it,
    // such as IsOpen or PostEvent.
    std::lock_guard lock(g_lock);
    window.m_state = Window::State::Closed;
}

bool IsOpen(const Window& window)
{
    std::lock_guard lock(g_lock);
    return window.m_state == Window::State::Open;
}

Window* CurrentWindow()
{
    const int thread = ThreadNumber();
    std::lock_guard lock(g_lock);
    return CurrentWindowOf(thread);
}

int WindowThread(const Window& window)
{
    std::lock_guard lock(g_lock);
    return window.m_thread;
}

std::vector<Control>& Controls(Window& window)
{
    return window.m_controls;
}

Control* FindControl(Window& window, int number)
{
    return FindIn(window.m_controls, number);
}

Size ClientSize(const Window& window)
{
    return window.m_native ? window.m_units.ToUnits(window.m_native->ClientSize()) : Size{};
}

std::optional<Rect> ControlPosition(const Window& window, int number)
{
    const Control* control = Find(window, number);
    return control ? control->position : std::nullopt;
}

void SetControlPositions(Window& window, const std::vector<ControlMove>& moves)
{
    std::vector<SurfacePlacement> placements;
    for (const ControlMove& move : moves) {
        Control* control = FindControl(window, move.number);
        // A move cannot give a place to a control that has none; such moves and unknown numbers
        // are passed over.
        if (!control || !control->position)
            continue;
        control->position = move.position;
        // Without a surface yet, the new position is only recorded, and ControlSurface uses it
        // when it makes one.
        if (const auto surface = window.m_surfaces.find(move.number); surface != window.m_surfaces.end())
            placements.push_back({surface->second, window.m_units.ToPixels(move.position)});
    }
    if (window.m_native && !placements.empty())
        window.m_native->PlaceSurfaces(placements);
}

bool IsMaximized(const Window& window)
{
    return window.m_native && window.m_native->IsMaximized();
}

void SetImmediate(Window& window, bool on)
{
    window.m_immediate = on;
}

NativeWindow* ControlSurface(Window& window, int number)
{
    const Control* control = Find(window, number);
    if (!control || !control->position || !window.m_native)
        return nullptr;
    // The lookup inserts a null entry on first use, which the reference then fills. An entry still
    // null is tried again at the next call.
    NativeWindow*& surface = window.m_surfaces[number];
    if (!surface)
        surface = window.m_native->MakeSurface(window.m_units.ToPixels(*control->position));
    return surface;
}

void SelectControl(Window& window, int number)
{
    // Menus take no focus: the window keeps it.
    if (const auto surface = window.m_surfaces.find(number); surface != window.m_surfaces.end() && window.m_native)
        window.m_native->Focus(surface->second);
}

void Alert(Window& window, int keyCode)
{
    // OpenWindow empties this set, so keys have to be registered after the window has opened.
    window.m_alertKeys.insert(keyCode);
}

int Keycode()
{
    // Only ReportKeyPress posts a key code; the other posts carry 0.
    return t_current.keycode;
}

bool NextEvent(Window& window)
{
    // Each turn tries the queue, then one native message, then waits. Going back to the queue
    // after each message lets the program handle its events before more input is dispatched.
    for (;;) {
        {
            std::lock_guard lock(g_lock);
            // Tested on every turn, because a dispatched message may have closed the window.
            if (window.m_state != Window::State::Open)
                return false;
            if (const std::optional<QueuedEvent> event = window.m_events.Take()) {
                t_current = *event;
                return true;
            }
        }
        if (std::unique_ptr<NativeMessage> message = NativeInput().Take()) {
            message->Dispatch();
            continue;
        }
        WindowBackend* backend = g_backend.load();
        if (!backend)
            return false;
        // Called without g_lock, so other threads can post meanwhile. A post that arrives after
        // the queue was found empty is not missed, since Wake also ends the next wait.
        backend->WaitForInput();
    }
}

void FinishEvent(Window& window)
{
    // The close event takes effect here; until then the window stays open and still accepts posts.
    if (t_current.event == EVENT::CloseWindow)
        CloseWindow(window);
}

int CurrentEvent()
{
    return t_current.event;
}

int CurrentField()
{
    return t_current.control;
}

void PostEvent(int event, int control, int thread)
{
    if (thread == 0)
        thread = ThreadNumber();
    bool posted = false;
    {
        // Finding the window and posting to it share one lock, so it cannot be closed and freed in
        // between.
        std::lock_guard lock(g_lock);
        if (Window* window = CurrentWindowOf(thread))
            posted = PostLocked(*window, {event, control, 0});
    }
    if (posted)
        Wake();
}

void RequestClose(Window& window)
{
    // Goes to the end of the queue, so events already waiting are handled before the close.
    Post(window, {EVENT::CloseWindow, 0, 0});
}

void SetWindowBackend(WindowBackend* backend)
{
    g_backend.store(backend);
}

WindowBackend* InstalledWindowBackend()
{
    return g_backend.load();
}

void ReportWindowEvent(Window& window, int event)
{
    // Filtered when reported, not when taken, so SetImmediate leaves events already queued alone.
    if ((event == EVENT::Moved || event == EVENT::Sized) && !window.m_immediate)
        return;
    Post(window, {event, 0, 0});
}

void ReportMenuItemPicked(Window& window, std::size_t recordIndex)
{
    if (!window.m_structure || recordIndex >= window.m_structure->records.size())
        return;
    const ControlRecord& item = window.m_structure->records[recordIndex];
    // The standard action comes first, so an item that closes the window is not also reported as
    // EVENT::Accepted, even with a number of its own.
    if (item.standardAction == CloseWindowAction)
        RequestClose(window);
    else if (item.number != 0)
        Post(window, {EVENT::Accepted, item.number, 0});
}

void ReportMenuChoice(Window& window, int control)
{
    if (!window.m_structure || control == 0)
        return;
    const std::vector<ControlRecord>& records = window.m_structure->records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Menus can carry numbers too, so the kind is checked as well as the number.
        if (records[i].number == control && records[i].kind == ControlKind::MenuItem)
            return ReportMenuItemPicked(window, i);
    }
}

bool ReportKeyPress(Window& window, int keycode)
{
    // False lets the key go on to the control that has the focus.
    if (window.m_alertKeys.count(keycode) == 0)
        return false;
    Post(window, {EVENT::AlertKey, 0, keycode});
    return true;
}

void RequestProgramClose()
{
    bool posted = false;
    {
        std::lock_guard lock(g_lock);
        // The search and the flag share one lock with OpenWindow's check, so a request cannot fall
        // between a window opening and the flag being set.
        if (Window* window = CurrentWindowOf(MainThread))
            posted = PostLocked(*window, {EVENT::CloseWindow, 0, 0});
        else
            g_programCloseRequested = true;
    }
    if (posted)
        Wake();
}

void CloseEveryWindow()
{
    // Copied first, because CloseWindow takes g_lock itself and changes these lists. Each thread's
    // windows are added in reverse: A opened before B closes after B.
    std::vector<Window*> open;
    {
        std::lock_guard lock(g_lock);
        for (const auto& [thread, windows] : g_openWindows)
            open.insert(open.end(), windows.rbegin(), windows.rend());
    }
    for (Window* window : open)
        CloseWindow(*window);
}

}  // namespace platform
