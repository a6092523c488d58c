// What the road of a drawing-control event costs: a mouse move through the
// control and the event procedure, one click from the native messages to the
// repaint request, and bursts of drawing events through MQ and the window's
// queue. Runs on Qt's offscreen platform inside the program's own start-up.
#include "EventPump.h"
#include "Vella001.h"
#include "Vellamore.h"
#include "drawcontrol/MDrawControl.h"
#include "platform/Platform.h"
#include "platform/ole/OleContainer.h"
#include "platform/qt/NativeWindowQt.h"
#include "platform/runtime/Threads.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>

using namespace platform;

namespace {

constexpr int OleControl = 3;
// Inside the first button of the shipped drawing, away from its edges.
constexpr QPoint OnButton{120, 170};

// The window as the program sets it up, with the real drawing control.
struct DrawingWindow {
    Window* window = nullptr;
    drawcontrol::MDrawControl* control = nullptr;
    MainWindow controller;

    DrawingWindow()
    {
        static drawcontrol::MDrawControl* created = nullptr;
        RegisterControlClass("MDRAW.MDrawCtrl.3", [] {
            auto object = drawcontrol::CreateMDrawControl();
            created = static_cast<drawcontrol::MDrawControl*>(object.get());
            return object;
        });
        window = WindowResourceLoad("Vellamore$Vella001", "P1$WINDOW");
        OpenWindow(*window, nullptr);
        ::WindowThread = ThreadNumber();
        Draw.Init(*window, OleControl);
        control = created;
        OleSetEventHandler(OleControl, DrawingEventCallback);
        Draw.SetEventMask(-1);
        ShadowOfsX = ShadowOfsY = 10;
        Draw.LoadPicture(VELLAMORE_DRAWING, 0, 0);
        Draw.SetHotSpots(1);
        Draw.AddObject(10, 50, 50, 50, 50);
        (void)Draw.SetText("The  button last clicked: ");
        TextObject = Draw.Current();
        HandleWaiting();
    }

    ~DrawingWindow() { WindowFree(window); }

    void HandleWaiting()
    {
        testsupport::ForEachWaitingEvent(*window, [this] { Dispatch(); });
    }

    void Dispatch()
    {
        if (controller.DispatchEvent() == EventResult::Continue)
            FinishEvent(*window);
    }

    // Sends a mouse message to the window as the window system would.
    void Post(QEvent::Type type, QPoint inDrawing, Qt::MouseButtons held, quint64 timestamp)
    {
        QWidget* surface = AsWidget(ControlSurface(*window, OleControl));
        QWidget* top = surface->window();
        const QPointF at = surface->mapTo(top, inDrawing);
        auto* event = new QMouseEvent(type, at, top->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        event->setTimestamp(timestamp);
        QCoreApplication::postEvent(top->windowHandle(), event);
    }

    // Takes events, native messages included, until count DrawingEvents are handled.
    void HandleDrawingEvents(int count)
    {
        while (count > 0 && NextEvent(*window)) {
            count -= CurrentEvent() == DrawingEvent ? 1 : 0;
            Dispatch();
        }
    }
};

DrawingWindow& Shared()
{
    static DrawingWindow shared;
    return shared;
}

void BM_MouseMoveThroughTheControlAndTheEventProcedure(benchmark::State& state)
{
    DrawingWindow& w = Shared();
    drawcontrol::DrawingController& controller = w.control->Controller();
    // Two points of the same button: no hot spot changes, only MouseMove events.
    controller.PointerMove({100, 160}, 0, 0);
    w.HandleWaiting();
    bool flip = false;
    for (auto _ : state) {
        controller.PointerMove(flip ? drawcontrol::Point{100, 160} : drawcontrol::Point{110, 170}, 0, 0);
        flip = !flip;
    }
    if (Records(MQEntries) != 0)
        state.SkipWithError("a mouse move queued an entry");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveThroughTheControlAndTheEventProcedure);

void BM_ClickFromTheNativeMessagesToTheRepaintRequest(benchmark::State& state)
{
    DrawingWindow& w = Shared();
    // The benchmark library runs this function several times: the clock goes on
    // from one run to the next, as a real one does.
    static quint64 timestamp = 1'000'000;
    // The pointer rests on the button: its hot spot is known before the first press.
    w.control->Controller().PointerMove({OnButton.x(), OnButton.y()}, 0, 0);
    w.HandleWaiting();
    for (auto _ : state) {
        // A second apart, so that no two presses make a double click.
        timestamp += 1000;
        w.Post(QEvent::MouseButtonPress, OnButton, Qt::LeftButton, timestamp);
        w.Post(QEvent::MouseButtonRelease, OnButton, Qt::NoButton, timestamp + 50);
        // MouseDown and HitObject on the press, MouseUp on the release.
        w.HandleDrawingEvents(3);
    }
    if (ButtonPressed != 0)
        state.SkipWithError("the button was left pressed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClickFromTheNativeMessagesToTheRepaintRequest)->Unit(benchmark::kMicrosecond);

void BM_BurstOfDrawingEvents(benchmark::State& state)
{
    DrawingWindow& w = Shared();
    auto* container = dynamic_cast<OleContainer*>(FindControl(*w.window, OleControl)->extension.get());
    const auto burst = static_cast<int>(state.range(0));
    std::vector<Variant> params{std::int32_t{120}, std::int32_t{170}, std::int32_t{0}};
    for (auto _ : state) {
        for (int n = 0; n < burst; ++n)
            container->FireEvent(drawcontrol::DispatchId::OnHotSpot, "OnHotSpot", params);
        w.HandleWaiting();
        // Beyond the window queue's 4095 events the posts were dropped; their
        // entries wait in MQ, and go with the queue's store.
        QueueRelease(MQEntries);
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_BurstOfDrawingEvents)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (!RuntimeStartup(MakeProgramDescriptor({ProgramModuleRecord(), WindowModuleRecord()})))
        return 1;
    Errors->Init(ThreadErrorState);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UnregisterControlClass("MDRAW.MDrawCtrl.3");
    Halt(0);
}
