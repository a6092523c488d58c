// A stand-in window for the tests of the test harness itself: a titled window
// with a File menu (a separator, then Exit) over an area painted in three known
// colours. Esc and every close road end it with exit code 0, so that the
// harness's close roads and screenshots can be proved without the real program.
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class ColourArea final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255));
        painter.fillRect(20, 20, 60, 40, QColor(200, 0, 0));
        painter.fillRect(100, 20, 60, 40, QColor(0, 160, 0));
        painter.fillRect(180, 20, 60, 40, QColor(0, 0, 220));
    }
};

class PlumbingWindow final : public QMainWindow {
public:
    explicit PlumbingWindow(const QString& title)
    {
        setWindowTitle(title);
        QMenu* file = menuBar()->addMenu("&File");
        file->addSeparator();
        file->addAction("&Exit", this, &QWidget::close);
        setCentralWidget(new ColourArea);
        resize(400, 300);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QMainWindow::keyPressEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    PlumbingWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("Plumbing window"));
    window.show();
    return application.exec();
}
