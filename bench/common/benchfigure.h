#pragma once

#include <cstdio>

// One figure of a benchmark, in the line scripts/bench collects into its table:
//   FIGURE|<what>|<value>|<unit>|<target>|<<= or >=, empty without a target>
// A benchmark prints its own detailed lines as well; these are the figures an issue names.
inline void printFigure(const char *what, double value, const char *unit, double target, const char *op)
{
    std::printf("FIGURE|%s|%.3f|%s|%g|%s\n", what, value, unit, target, op);
    std::fflush(stdout);
}
