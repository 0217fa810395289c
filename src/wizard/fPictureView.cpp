#include "wizard/fPictureView.h"

#include <QPainter>

namespace {

QByteArray SvgBytes(const xVectorPicture& picture) {
  return QByteArray::fromStdString(picture.SVG());
}

}  // namespace

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool TPictureView::SetPicture(const xVectorPicture& picture) {
  const bool read = renderer_.load(SvgBytes(picture));
  update();
  return read;
}

void TPictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (renderer_.isValid()) renderer_.render(&painter, QRectF(rect()));
}

QImage RenderPicture(const xVectorPicture& picture, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QSvgRenderer renderer(SvgBytes(picture));
  if (renderer.isValid()) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return image;
}
