#pragma once

#include "panel/accesscodeentry.h"

// The few operations of the main screen that the settings screen and the access code call:
// choosing another project, applying changed settings when the settings close, closing the
// program and opening the settings. TMainScreen implements them.
class MainScreenOperations
{
public:
    virtual ~MainScreenOperations() = default;

    virtual void OpenProject() = 0;
    virtual void AdjustSettings() = 0;
    virtual void LoadSpeedButtons() = 0;
    virtual void SetFonts() = 0;
    // The dock's update icon shows (a newer release is ready).
    virtual bool updateIconShown() const = 0;
    // The main area's picture stretched to the area, or at its own size.
    virtual void setPictureStretched(bool stretched) = 0;

    // Closes the program as the exit icon does.
    virtual void DoTheClose() = 0;
    // Drops the link and shows the settings screen.
    virtual void ShowSettingsForm() = 0;
    // The action that waits for the access code (EUClose, EUSettings), and forgetting it.
    virtual AccessCodeEntry::Action accessCodeAction() const = 0;
    virtual void forgetAccessCodeAction() = 0;
};
