#pragma once
// How many cores this process may run on: the cores of its affinity mask
// (taskset, a container's CPU set), not all the machine's. More busy threads
// than that only take turns on the same cores.
unsigned UsableCores();
