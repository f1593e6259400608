#pragma once

#include <QImage>
#include <QWidget>

// An image control: shows its picture at the picture's own size from the
// top-left corner, clipped to the control. On a display that scales (two
// device pixels to a pixel, say) the picture is scaled smoothly, never pixel
// by pixel.
class PictureBox : public QWidget
{
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
