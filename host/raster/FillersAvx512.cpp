// The triangle fillers with the AVX-512 span kernel (SpanAvx512.h). Each entry point is
// compiled for those instructions and flattened, so that the walker and the kernel are
// inlined into it in its own instructions; nothing else in the rasterizer uses them.
#include "Fillers.h"

#if defined(__x86_64__)
#include "SpanAvx512.h"
#include "TriangleTable.h"

namespace tavraster::avx512 {

namespace {

template <class Form> struct Avx512Fill {
    TAV_AVX512_FLAT static int Fill(const FillContext& c, const TAVFXTLVERTEX* a,
                                    const TAVFXTLVERTEX* b, const TAVFXTLVERTEX* d) {
        return FillTriangle<Form, Avx512Spans>(c, a, b, d);
    }
};

} // namespace

const TriangleFillerTable kTriangleFillers = TriangleFillers<Avx512Fill>();

} // namespace tavraster::avx512
#endif
