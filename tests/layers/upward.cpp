// Built against one layer's include roots with a header that the layer must
// not see (VVZ_HEADER): the build must fail to find it.
#include VVZ_HEADER
