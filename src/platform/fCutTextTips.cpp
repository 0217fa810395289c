#include "platform/fCutTextTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace {
// Room the view's style takes on either side of a cell's text [pixels].
constexpr int kCellPadding = 8;
}  // namespace

void ShowCutTextsInTooltips() {
  static TCutTextTips* tips = nullptr;
  if (tips || !qApp) return;
  tips = new TCutTextTips(qApp);
  qApp->installEventFilter(tips);
}

bool TCutTextTips::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  auto* viewport = qobject_cast<QWidget*>(watched);
  auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
  if (!view || view->viewport() != viewport) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex cell = view->indexAt(help->pos());
  // A cell with a tooltip of its own keeps it.
  if (!cell.isValid() || !cell.data(Qt::ToolTipRole).toString().isEmpty()) return false;
  const QString text = cell.data(Qt::DisplayRole).toString();
  const QRect area = view->visualRect(cell);
  if (text.isEmpty() || view->fontMetrics().horizontalAdvance(text) + kCellPadding <= area.width())
    return false;
  QToolTip::showText(help->globalPos(), text, viewport, area);
  return true;
}
