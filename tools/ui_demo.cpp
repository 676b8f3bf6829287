// A window showing the UI kit (filled in as the renderer lands).
#include <cstdio>

int main() {
    std::puts("slime_ui_demo: nothing to show yet");
    return 0;
}
