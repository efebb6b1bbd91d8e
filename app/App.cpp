#include "app/App.h"

#include <cstdio>

namespace Shinebox {

int RunApp(int, char**) {
    std::puts("shinebox");
    return 0;
}

}  // namespace Shinebox
