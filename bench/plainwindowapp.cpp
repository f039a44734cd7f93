#include "bench/plainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>

// The plain window as a program, for measuring from outside: Return in its
// small window "Plain window" shows a new plain window of the screen's size,
// Escape closes it again.
namespace {

class Trigger : public QLabel
{
public:
    Trigger()
        : QLabel(QStringLiteral("Return shows the plain window, Escape closes it"))
    {
        setWindowTitle(QStringLiteral("Plain window"));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return) {
            delete m_plain;
            m_plain = plainwindow::make(screen()->geometry().size());
            m_plain->show();
        } else if (event->key() == Qt::Key_Escape) {
            delete m_plain;
        }
    }

private:
    QPointer<QWidget> m_plain;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Trigger trigger;
    trigger.show();
    return QApplication::exec();
}
