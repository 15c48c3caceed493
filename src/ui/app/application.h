#pragma once

#include <memory>

class LinuxPlatform;
class PanelSession;
class PanelWindow;
class QtProjectDialog;
class SettingsStore;
class TDataModuleKVX;
class TUpdateCheckVCL;
class UnixSignalWatcher;

// The panel's long-lived objects, created in their order (the settings, the central data module,
// the session with the installation, then the window with the main screen) and destroyed in
// reverse.
class Application final
{
public:
    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    PanelWindow &window() { return *m_window; }

    // Shows the window full-screen and runs the event loop until it closes. SIGTERM and SIGINT
    // close it as the exit icon does.
    int run();

private:
    std::unique_ptr<LinuxPlatform> m_platform;
    std::unique_ptr<QtProjectDialog> m_projectDialog;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<TDataModuleKVX> m_data;
    std::unique_ptr<PanelSession> m_session;
    std::unique_ptr<TUpdateCheckVCL> m_update;
    std::unique_ptr<PanelWindow> m_window;
    std::unique_ptr<UnixSignalWatcher> m_signals;
};
