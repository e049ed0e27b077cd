// The viewer's process entry. It takes no arguments and no settings.
#include "app/app.h"

int main() { return brevane::Run(); }
