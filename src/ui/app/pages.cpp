#include "app/pages.h"

#include "app/panelwindow.h"

namespace Pages {

void registerAll(PanelWindow &window)
{
    // Each screen: window.registerPage(name, factory building it from window.context(), rule).
    (void)window;
}

} // namespace Pages
