#pragma once

namespace zul {

// The Help menu's operations that reach outside the program.

// Opens the help file or the user guide of the program folder.
void OpenHelpContents();
void OpenUserGuide();

// Offers to start the support tool; true when it was started and the main
// program is to close so that the database files are free.
bool LaunchSupportRequest();

// Runs the update check; true when the user chose to update and the program
// is to end. Records when a check took place.
bool RunCheckForUpdates();

// A new mail to product support, and the maker's web site, through the
// desktop's handlers.
void SendEmailToSupport();
void OpenMakerWebSite();

} // namespace zul
