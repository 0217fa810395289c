#pragma once
// Grid cells too narrow for their text ("Incipient Cav…", "Unsele…") show
// the whole text in a tooltip when the pointer rests on them.
#include <QObject>

/// Installs the tooltips for the whole program once; later calls do nothing.
void ShowCutTextsInTooltips();

/// The event filter behind it, on the viewports of item views.
class TCutTextTips : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
