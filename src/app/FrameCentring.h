#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

// The frame a window manager draws around a top-level window: what its frame
// geometry adds to its own. Empty while the window has none, or before the
// window manager has framed it.
QMargins frameMargins(const QWidget *window);

// Where a window's own area goes so that, with the frame `frame` around it,
// the whole framed window is centred on `target`.
QPoint centredClientOrigin(const QRect &target, const QSize &client, const QMargins &frame);

// Centres a top-level window's frame on the rectangle that `target` gives
// (the owner's frame, or the desktop). The window's own frame is not known
// before the window manager has framed it, so it is first placed as if its
// frame were `expected` (another window's frame under the same window
// manager, or none); once its frame is known and differs from that, it is
// centred once more. With no window manager there is no frame, and the
// window itself is centred.
void centreFrameOn(QWidget *window, std::function<QRect()> target, const QMargins &expected);

// Centres a secondary window's frame on its owner's frame, the owner's frame
// telling what frame the window manager will draw around it. Without an owner
// the window is left where the toolkit puts it.
void centreOnOwner(QWidget *window, QWidget *owner);
