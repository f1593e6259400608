#include "app/FrameCentring.h"

#include <QEvent>
#include <QWidget>

namespace {

void place(QWidget *window, const QRect &target, const QMargins &frame)
{
    // The window's own area, not its frame: before the window manager has
    // framed it the frame's extent is a guess, and a placed area stays put
    // whatever frame is then drawn around it.
    window->setGeometry(QRect(centredClientOrigin(target, window->size(), frame), window->size()));
}

// The window manager frames a window before it maps it, and may keep the
// window's own area where it was: the first paint is then the first event
// that comes with the frame known.
bool tellsOfTheFrame(QEvent::Type type)
{
    return type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show
           || type == QEvent::WindowActivate;
}

// Watches a window until the window manager has framed it, then centres it
// again if the frame is not the one it was placed with.
class FrameWatch : public QObject
{
public:
    FrameWatch(QWidget *window, std::function<QRect()> target, const QMargins &expected)
        : QObject(window)
        , m_window(window)
        , m_target(std::move(target))
        , m_expected(expected)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && m_window->isVisible() && tellsOfTheFrame(event->type())) {
            const QMargins frame = frameMargins(m_window);
            // An empty frame on a shown window is either no window manager
            // (nothing to correct) or one that has not framed it yet.
            if (!frame.isNull()) {
                m_window->removeEventFilter(this);
                if (frame != m_expected)
                    place(m_window, m_target(), frame);
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    std::function<QRect()> m_target;
    QMargins m_expected;
};

} // namespace

QMargins frameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect own = window->geometry();
    return QMargins(own.left() - frame.left(), own.top() - frame.top(), frame.right() - own.right(),
                    frame.bottom() - own.bottom());
}

QPoint centredClientOrigin(const QRect &target, const QSize &client, const QMargins &frame)
{
    const QSize framed = client.grownBy(frame);
    // Twice the centre, so that odd sizes round the same way on both sides.
    const QPoint frameOrigin((2 * target.left() + target.width() - framed.width()) / 2,
                             (2 * target.top() + target.height() - framed.height()) / 2);
    return frameOrigin + QPoint(frame.left(), frame.top());
}

void centreFrameOn(QWidget *window, std::function<QRect()> target, const QMargins &expected)
{
    place(window, target(), expected);
    new FrameWatch(window, std::move(target), expected);
}

void centreOnOwner(QWidget *window, QWidget *owner)
{
    if (!owner)
        return;
    QWidget *ownerWindow = owner->window();
    centreFrameOn(window, [ownerWindow] { return ownerWindow->frameGeometry(); }, frameMargins(ownerWindow));
}
