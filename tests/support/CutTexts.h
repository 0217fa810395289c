#pragma once
// The captions a window shows only in part: a label, check box, radio or push
// button, group box title or combo box's shown text whose text is wider than
// the room its widget gives it (or, word-wrapped, taller), whose text runs out
// of what its parents show, or that is drawn over another caption, a picture
// or a grid; a grid's column heading wider than its column; and a grid that
// its parents cut. Each is described as "<class> "<text>": <what is wrong>",
// so a failing test names the caption to look at.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace cut_texts {

/// Where a widget draws its caption, in its own coordinates; empty when it
/// has no caption. `needed` is the caption's own extent, `room` what the
/// widget gives it.
struct xCaption {
  QString text;
  QRect room;
  QSize needed;
};

inline QString Plain(QString text) {
  // A single & marks the shortcut letter and takes no room; && draws one &.
  return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
      .remove(QLatin1Char('&'))
      .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

inline QSize TextExtent(const QFontMetrics& metrics, const QString& text) {
  return metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text)
      .size();
}

inline xCaption LabelCaption(const QLabel* label) {
  if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
  QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                              -label->margin());
  const int indent = label->indent() > 0 ? label->indent() : 0;
  room.adjust(label->alignment() & Qt::AlignLeft ? indent : 0, 0,
              label->alignment() & Qt::AlignRight ? -indent : 0, 0);
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  QSize needed;
  if (rich) {
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setHtml(label->text());
    if (label->wordWrap()) document.setTextWidth(room.width());
    needed = QSize(static_cast<int>(document.idealWidth() + 0.99),
                   static_cast<int>(document.size().height()));
  } else if (label->wordWrap()) {
    needed = label->fontMetrics()
                 .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text())
                 .size();
  } else {
    needed = TextExtent(label->fontMetrics(), label->text());
  }
  return {label->text(), room, needed};
}

template <class Button, class Option>
xCaption ButtonCaption(const Button* button, QStyle::SubElement contents) {
  if (button->text().isEmpty()) return {};
  Option option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  QRect room = button->style()->subElementRect(contents, &option, button);
  if (!button->icon().isNull()) room.adjust(button->iconSize().width() + 4, 0, 0, 0);
  return {button->text(), room, TextExtent(button->fontMetrics(), Plain(button->text()))};
}

inline xCaption GroupBoxCaption(const QGroupBox* box) {
  if (box->title().isEmpty()) return {};
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  // The style places the title at its full width: what the box cuts is the
  // part outside the box itself.
  const QRect label =
      box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  return {box->title(), label.intersected(box->rect()),
          TextExtent(box->fontMetrics(), Plain(box->title()))};
}

inline xCaption ComboCaption(const QComboBox* box) {
  if (box->isEditable() || box->currentText().isEmpty()) return {};
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.currentText = box->currentText();
  option.editable = false;
  option.frame = box->hasFrame();
  const QRect room =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  int icon = 0;
  if (!box->itemIcon(box->currentIndex()).isNull()) icon = box->iconSize().width() + 4;
  return {box->currentText(), room.adjusted(icon, 0, 0, 0),
          TextExtent(box->fontMetrics(), box->currentText())};
}

inline xCaption CaptionOf(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return ComboCaption(combo);
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return LabelCaption(label);
  if (const auto* box = qobject_cast<const QCheckBox*>(widget))
    return ButtonCaption<QCheckBox, QStyleOptionButton>(box, QStyle::SE_CheckBoxContents);
  if (const auto* radio = qobject_cast<const QRadioButton*>(widget))
    return ButtonCaption<QRadioButton, QStyleOptionButton>(radio, QStyle::SE_RadioButtonContents);
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return ButtonCaption<QPushButton, QStyleOptionButton>(button, QStyle::SE_PushButtonContents);
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return GroupBoxCaption(group);
  return {};
}

/// The caption's text as drawn: its extent placed in its room the way the
/// widget aligns it (centred where the widget does not say).
inline QRect Drawn(const QWidget* widget, const xCaption& caption) {
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) align = label->alignment();
  if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
    align = Qt::AlignCenter;
  const QSize size(std::min(caption.needed.width(), caption.room.width()),
                   std::min(caption.needed.height(), caption.room.height()));
  return QStyle::alignedRect(widget->layoutDirection(), align, size, caption.room);
}

/// Whether `widget` and all its parents up to `top` are shown.
inline bool Shown(const QWidget* widget, const QWidget* top) {
  return widget->isVisibleTo(top);
}

/// Whether `widget` stands in a grid's cells, where it scrolls with the grid.
inline bool InGrid(const QWidget* widget, const QWidget* top) {
  for (const QWidget* parent = widget->parentWidget(); parent && parent != top;
       parent = parent->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(parent)) return true;
  return false;
}

/// The part of `rect` (in `widget`'s coordinates) that its parents up to
/// `top` cut off, as a region in `top`'s coordinates.
inline QRegion ClippedByParents(const QWidget* widget, QRect rect, const QWidget* top) {
  QRect inside = rect.translated(widget->mapTo(top, QPoint(0, 0)));
  const QRect whole = inside;
  for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    inside &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
    if (parent == top) break;
  }
  return QRegion(whole).subtracted(QRegion(inside));
}

inline QString Describe(const QWidget* widget, const QString& text, const QString& fault) {
  return QStringLiteral("%1 \"%2\": %3")
      .arg(QString::fromLatin1(widget->metaObject()->className()), text, fault);
}

/// Every cut caption and cut grid among the shown widgets of `top`.
inline QStringList CutTexts(const QWidget* top) {
  QStringList found;
  struct xShown {
    const QWidget* widget;
    QString text;
    QRect drawn;  // in top's coordinates
  };
  std::vector<xShown> shown;
  std::vector<xShown> pictures;  // and grids: what a caption must not be drawn over
  for (const QWidget* widget : top->findChildren<QWidget*>()) {
    if (!Shown(widget, top)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label && !label->pixmap().isNull()) {
      pictures.push_back(
          {label, label->objectName(), QRect(label->mapTo(top, QPoint(0, 0)), label->size())});
      continue;
    }
    if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical)) continue;
        const QString text = header->model()->headerData(logical, header->orientation()).toString();
        if (header->orientation() == Qt::Horizontal &&
            header->sectionSizeHint(logical) > header->sectionSize(logical))
          found << Describe(header, text,
                            QStringLiteral("heading needs %1 px wide, has %2")
                                .arg(header->sectionSizeHint(logical))
                                .arg(header->sectionSize(logical)));
      }
      continue;
    }
    if (const auto* grid = qobject_cast<const QAbstractItemView*>(widget)) {
      if (!ClippedByParents(grid, grid->rect(), top).isEmpty())
        found << Describe(grid, grid->objectName(),
                          QStringLiteral("the grid runs out of its parent"));
      pictures.push_back(
          {grid, grid->objectName(), QRect(grid->mapTo(top, QPoint(0, 0)), grid->size())});
      continue;
    }
    if (InGrid(widget, top)) continue;
    const xCaption caption = CaptionOf(widget);
    if (caption.text.isEmpty()) continue;
    const QString text = Plain(caption.text).simplified();
    if (caption.needed.width() > caption.room.width())
      found << Describe(widget, text,
                        QStringLiteral("needs %1 px wide, has %2")
                            .arg(caption.needed.width())
                            .arg(caption.room.width()));
    else if (caption.needed.height() > caption.room.height())
      found << Describe(widget, text,
                        QStringLiteral("needs %1 px high, has %2")
                            .arg(caption.needed.height())
                            .arg(caption.room.height()));
    const QRect drawn = Drawn(widget, caption);
    if (!ClippedByParents(widget, drawn, top).isEmpty())
      found << Describe(widget, text, QStringLiteral("runs out of its parent"));
    shown.push_back({widget, text, drawn.translated(widget->mapTo(top, QPoint(0, 0)))});
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      // A group box's title stands in the box, above the captions in it.
      if (shown[i].widget->isAncestorOf(shown[j].widget) ||
          shown[j].widget->isAncestorOf(shown[i].widget))
        continue;
      if (shown[i].drawn.intersects(shown[j].drawn))
        found << Describe(shown[i].widget, shown[i].text,
                          QStringLiteral("drawn over \"%1\"").arg(shown[j].text));
    }
  for (const xShown& caption : shown)
    for (const xShown& picture : pictures)
      if (caption.drawn.intersects(picture.drawn))
        found << Describe(
            caption.widget, caption.text,
            QStringLiteral("drawn over %1 %2")
                .arg(QString::fromLatin1(picture.widget->metaObject()->className()), picture.text));
  return found;
}

}  // namespace cut_texts

using cut_texts::CutTexts;
