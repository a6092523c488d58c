#pragma once

#include "platform/window/BackendWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStructure.h"

#include <QMainWindow>

namespace platform {

class NativeInputFilterQt;

// One open window of the runtime: the frame with its caption and system menu, the
// menu bar and the client area, in which the placed controls get their surfaces.
// It reports to the runtime what happens to it; its native input goes through the
// runtime's message queue (NativeInputFilterQt).
class TopLevelWindowQt final : public QMainWindow, public BackendWindow {
public:
    TopLevelWindowQt(Window& window, const WindowStructure& structure);
    ~TopLevelWindowQt() override;

    DialogUnits Units() const override { return m_units; }
    PixelSize ClientSize() const override;
    bool IsMaximized() const override;
    NativeWindow* MakeSurface(const PixelRect& area) override;
    void PlaceSurfaces(const std::vector<SurfacePlacement>& placements) override;
    void Focus(NativeWindow* surface) override;
    void Show() override;

    QWidget* ClientArea() const { return m_client; }

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeMenus(const WindowStructure& structure);
    void SetClientSize(const PixelSize& size);
    QPoint CentredPosition(QSize frame) const;
    void CentreOnceTheFrameIsKnown();

    Window& m_window;
    QWidget* m_client = nullptr;
    DialogUnits m_units;
    bool m_center = false;
    // Reports start once the window is on the screen: what Qt delivers while it
    // shows the window is the window's opening, not a change of it.
    bool m_shown = false;
    // The window manager adds its frame only once the window is shown; as soon as
    // the frame's size is known the window is centred again, frame included.
    static constexpr int CentreMoves = 3;
    int m_centreMovesLeft = 0;
    NativeInputFilterQt* m_inputFilter = nullptr;
};

}  // namespace platform
