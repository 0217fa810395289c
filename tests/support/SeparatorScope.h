#pragma once
// Runs a test under one decimal separator and puts the old format back.
#include "platform/uNumberFormat.h"

class SeparatorScope {
 public:
  explicit SeparatorScope(char separator) : saved_(FormatSettings()) {
    SetFormatSettings({separator, saved_.ShortDateFormat});
  }
  ~SeparatorScope() { SetFormatSettings(saved_); }
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;

 private:
  xFormatSettings saved_;
};
