#include "platform/qt/TopLevelWindowQt.h"

#include "platform/qt/NativeInputFilterQt.h"
#include "platform/qt/NativeWindowQt.h"
#include "platform/window/Event.h"
#include "platform/window/WindowBackend.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace platform {

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::WindowFlags FlagsFor(const WindowAttributes& attributes)
{
    // Set explicitly, so that Qt adds none of its defaults: a window without an
    // icon has no minimise box.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (attributes.system)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (attributes.max)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

QFont FontFor(const FontSpec& spec)
{
    QFont font(FromUtf8(spec.family));
    font.setPointSize(spec.points);
    font.setWeight(static_cast<QFont::Weight>(spec.weight));
    return font;
}

// The dialog units of the font that the client area really got: the named one, or
// the one the font system put in its place.
DialogUnits MeasureUnits(const QWidget& client)
{
    const QFontMetrics metrics(client.font(), &client);
    int letters = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters += metrics.horizontalAdvance(QChar(c));
    for (char c = 'a'; c <= 'z'; ++c)
        letters += metrics.horizontalAdvance(QChar(c));
    return DialogUnits::FromLetters(letters, metrics.height());
}

}  // namespace

TopLevelWindowQt::TopLevelWindowQt(Window& window, const WindowStructure& structure)
    : m_window(window), m_center(structure.attributes.center)
{
    setWindowFlags(FlagsFor(structure.attributes));
    setWindowTitle(FromUtf8(structure.title));
    MakeMenus(structure);

    m_client = new QWidget(this);
    m_client->setFont(FontFor(structure.font));
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window,
                     palette.color(structure.attributes.gray ? QPalette::Button : QPalette::Base));
    // -1 keeps the system's window-text colour; any other is 0xRRGGBB.
    if (structure.font.colour >= 0)
        palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(structure.font.colour)));
    m_client->setPalette(palette);
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);

    m_units = MeasureUnits(*m_client);
    SetClientSize(m_units.ToPixels(structure.size));
    if (!structure.attributes.resize)
        setFixedSize(size());

    // The native window exists from here on, so its input can be taken.
    winId();
    m_inputFilter = new NativeInputFilterQt(m_window, windowHandle(), this);
}

TopLevelWindowQt::~TopLevelWindowQt() = default;

void TopLevelWindowQt::MakeMenus(const WindowStructure& structure)
{
    std::vector<QMenu*> menus(structure.records.size(), nullptr);
    for (std::size_t i = 0; i < structure.records.size(); ++i) {
        const ControlRecord& record = structure.records[i];
        switch (record.kind) {
        case ControlKind::MenuBar:
            // Kept in the window, where the structure puts it, also on desktops
            // that offer a global menu.
            menuBar()->setNativeMenuBar(false);
            break;
        case ControlKind::Menu:
            menus[i] = menuBar()->addMenu(FromUtf8(record.text));
            // A separator shows where the structure puts it, first in its menu too;
            // Qt would hide a leading one.
            menus[i]->setSeparatorsCollapsible(false);
            break;
        case ControlKind::MenuItem: {
            QMenu* menu = record.parentIndex >= 0 ? menus[static_cast<std::size_t>(record.parentIndex)] : nullptr;
            if (!menu)
                break;
            if (record.separator) {
                menu->addSeparator();
                break;
            }
            QAction* action = menu->addAction(FromUtf8(record.text));
            connect(action, &QAction::triggered, this, [this, i] { ReportMenuItemPicked(m_window, i); });
            break;
        }
        default:
            break;
        }
    }
}

void TopLevelWindowQt::SetClientSize(const PixelSize& wanted)
{
    // The menu bar's height is known only once the layout has placed it, so the
    // frame is sized twice: the second time by what the client area still lacks.
    resize(wanted.width, wanted.height + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
    if (layout())
        layout()->activate();
    const QSize lacking = QSize(wanted.width, wanted.height) - m_client->size();
    if (!lacking.isNull()) {
        resize(size() + lacking);
        if (layout())
            layout()->activate();
    }
}

PixelSize TopLevelWindowQt::ClientSize() const
{
    return {m_client->width(), m_client->height()};
}

bool TopLevelWindowQt::IsMaximized() const
{
    return isMaximized();
}

NativeWindow* TopLevelWindowQt::MakeSurface(const PixelRect& area)
{
    auto* surface = new QWidget(m_client);
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The surface is exactly where the runtime puts it, whatever the widget in it
    // would like as its smallest size.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    surface->setGeometry(area.x, area.y, area.width, area.height);
    surface->show();
    return AsNativeWindow(surface);
}

void TopLevelWindowQt::PlaceSurfaces(const std::vector<SurfacePlacement>& placements)
{
    m_client->setUpdatesEnabled(false);
    for (const SurfacePlacement& placement : placements)
        AsWidget(placement.surface)
            ->setGeometry(placement.area.x, placement.area.y, placement.area.width, placement.area.height);
    m_client->setUpdatesEnabled(true);
}

void TopLevelWindowQt::Focus(NativeWindow* surface)
{
    AsWidget(surface)->setFocus(Qt::OtherFocusReason);
}

QPoint TopLevelWindowQt::CentredPosition(QSize frame) const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    return {area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2};
}

void TopLevelWindowQt::Show()
{
    // Before it is shown the window may have no frame yet: it is centred as it
    // stands, and once more when the window manager has framed it.
    if (m_center)
        move(CentredPosition(frameGeometry().size()));
    show();
    m_shown = true;
    m_centreMovesLeft = m_center ? CentreMoves : 0;
}

bool TopLevelWindowQt::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::ActivationChange:
    case QEvent::Paint:
        CentreOnceTheFrameIsKnown();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TopLevelWindowQt::CentreOnceTheFrameIsKnown()
{
    // The frame is known once the window manager has said how wide its edges are;
    // until then the frame's size may read as anything, and a window centred by
    // it could land with its corner in the middle of the screen.
    const QMargins margins = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (m_centreMovesLeft == 0 || margins.isNull())
        return;
    // A window maximised before its frame came stays as the user made it.
    if (windowState() != Qt::WindowNoState) {
        m_centreMovesLeft = 0;
        return;
    }
    // The window is placed by its client area, as it was when it was shown: moving
    // it by its frame would change the placement gravity it gave the window
    // manager, which may apply the new position under the old gravity and put the
    // client area where the frame should be. Its own Move event checks it again,
    // a few times at most.
    const QPoint centred = CentredPosition(size().grownBy(margins));
    if (centred == pos()) {
        m_centreMovesLeft = 0;
        return;
    }
    --m_centreMovesLeft;
    setGeometry(QRect(centred + QPoint(margins.left(), margins.top()), size()));
}

void TopLevelWindowQt::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (m_shown)
        ReportWindowEvent(m_window, EVENT::Moved);
}

void TopLevelWindowQt::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_shown)
        ReportWindowEvent(m_window, EVENT::Sized);
}

void TopLevelWindowQt::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (!m_shown)
        return;
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = windowState();
        if (now.testFlag(Qt::WindowMaximized) && !before.testFlag(Qt::WindowMaximized))
            ReportWindowEvent(m_window, EVENT::Maximized);
        else if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized))
            ReportWindowEvent(m_window, EVENT::Iconized);
        else if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized)) &&
                 (before & (Qt::WindowMaximized | Qt::WindowMinimized)))
            ReportWindowEvent(m_window, EVENT::Restored);
    } else if (event->type() == QEvent::ActivationChange) {
        ReportWindowEvent(m_window, isActiveWindow() ? EVENT::GainFocus : EVENT::LoseFocus);
    }
}

void TopLevelWindowQt::closeEvent(QCloseEvent* event)
{
    // The close box and the system menu's Close are the window's close request:
    // the event loop decides, and the runtime closes the window.
    event->ignore();
    RequestClose(m_window);
}

void TopLevelWindowQt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        RequestClose(m_window);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace platform
