#pragma once

class PanelWindow;

// The screens of the panel, each registered as a page of the window under the name its dock icon
// shows it by. A new screen adds its line to registerAll() and nothing else.
namespace Pages {

void registerAll(PanelWindow &window);

} // namespace Pages
