#pragma once
// Shows a vector picture (the characteristic graph, the disk graph) stretched
// over the whole view on white, drawn by Qt Svg from the picture's SVG text.
#include <QImage>
#include <QSize>
#include <QSvgRenderer>
#include <QWidget>

#include "platform/uVectorPicture.h"

class TPictureView : public QWidget {
  Q_OBJECT

 public:
  explicit TPictureView(QWidget* parent = nullptr);

  /// Shows `picture`; false, and an empty view, when Qt Svg cannot read it.
  bool SetPicture(const xVectorPicture& picture);
  /// A picture is shown.
  bool HasPicture() const { return renderer_.isValid(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer renderer_;
};

/// `picture` drawn stretched over an image of `size` on white; a white image
/// when Qt Svg cannot read it.
QImage RenderPicture(const xVectorPicture& picture, const QSize& size);
