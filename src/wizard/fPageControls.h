#pragma once
// The small controls every wizard page draws the same way.
#include <QFrame>
#include <QLabel>

/// A section heading of a page: bold blue text.
inline QLabel* SectionHeading(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  return label;
}

/// The sunken line under a heading.
inline QFrame* SectionBevel(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}
