#include "quotes/fAboutBox.h"

#include "platform/uProgramFolders.h"
#include "quotes/uAboutBox.h"

void ShowAboutBox(xUserDialogs& dialogs) {
  // The version comes from the record in the running program's own file.
  dialogs.MessageBox(xMessageKind::Information,
                     "Pelmar - Dorvik v3.5\n" + AboutVersionText(ProgramFile()),
                     {xDialogButton::Ok});
}

void ShowQualityFeedbackForm(xUserDialogs& dialogs) {
  dialogs.MessageBox(xMessageKind::Information,
                     "The quality feedback form is not available in this version.",
                     {xDialogButton::Ok});
}
