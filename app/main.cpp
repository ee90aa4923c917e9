#include "app/compiled_marker.h"

#include <cstdio>

// The entry of the program. The main window is not there yet: the program only tells what it is.
int main() {
    std::fprintf(stderr, "quorvex: %s program; the main window is not built yet\n",
                 IsCompiledMarker(LoadCompiledMarker()) ? "compiled macro" : "ordinary");
    return 1;
}
