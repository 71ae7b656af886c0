// Built by the LayerGuard tests as code of a lower layer that includes a
// header of a higher one (an engine file including a game header, a game file
// including an app header ...): the build must stop because the lower layer's
// include root has no such folder (see fernclaw_include_root in CMakeLists.txt).
// A header of the layer's own is found, so only the higher one fails.
#include FERNCLAW_PROBE_OWN_HEADER
#include FERNCLAW_PROBE_HEADER
