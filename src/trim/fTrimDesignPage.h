#pragma once
// The trim design page ("Trim Design"): one tab per section of the valve
// travel, each showing the page of its trim type below the tabs.
#include "wizard/fFramePage.h"

class QTabBar;

class TTrimDesignPage : public TFramePage {
  Q_OBJECT

 public:
  TTrimDesignPage(QWidget* owner, const xPageArgs& arguments);

  void SaveData() override;
  void OnDestroy() override;

  QTabBar* TabControl = nullptr;
  QWidget* panelSection = nullptr;
  /// The section page shown; owned, null when none could be made.
  TFramePage* CurrentPage = nullptr;
  bool cctrim = false, edtrim = false, zztrim = false;
  long long combotrim = 0;
  int sections = 0;

 private:
  void ShowSection(int n);
  void TabChanged(int index);
};
