#include "Fillers.h"

#include "LineWalker.h"
#include "TriangleWalker.h"

namespace tavraster {

namespace {

constexpr Shade F = Shade::Flat, G = Shade::Gouraud;
constexpr Mapping S = Mapping::Affine, P = Mapping::Perspective, X = Mapping::Perspective8;
constexpr Texels C = Texels::Solid, K = Texels::Keyed, T = Texels::Opaque;
constexpr Depth N = Depth::None, ZR = Depth::Read, ZW = Depth::Write, ZWR = Depth::ReadWrite;

template <Shade Sh, Mapping M, Texels Tx, Depth D>
constexpr FillerEntry<TriangleFiller> Tri(const char* name) {
    using Form = TriangleForm<Sh, M, Tx, D>;
    return {name, &FillTriangle<Form>, {true, Form::kTextured, false, Form::kUsed}};
}

template <bool Key, bool Fx, Depth D> constexpr FillerEntry<RectFiller> Rect(const char* name) {
    using Form = RectForm<Key, Fx, D>;
    return {name, &FillRect<Form>, {false, true, Fx, Form::kUsed}};
}

template <Depth D> constexpr FillerEntry<LineFiller> Line(const char* name) {
    using Form = LineForm<D>;
    return {name, &FillLine<Form>, {false, false, false, Form::kUsed}};
}

} // namespace

const std::array<FillerEntry<TriangleFiller>, kTriangleFillerCount> kTriangleFillers = {{
    Tri<F, S, C, N>("RastTriangleFSC"),    Tri<F, S, C, ZR>("RastTriangleFSCZR"),
    Tri<F, S, C, ZW>("RastTriangleFSCZW"), Tri<F, S, C, ZWR>("RastTriangleFSCZWR"),
    Tri<F, S, K, N>("RastTriangleFSK"),    Tri<F, S, K, ZR>("RastTriangleFSKZR"),
    Tri<F, S, K, ZW>("RastTriangleFSKZW"), Tri<F, S, K, ZWR>("RastTriangleFSKZWR"),
    Tri<F, S, T, N>("RastTriangleFST"),    Tri<F, S, T, ZR>("RastTriangleFSTZR"),
    Tri<F, S, T, ZW>("RastTriangleFSTZW"), Tri<F, S, T, ZWR>("RastTriangleFSTZWR"),
    Tri<F, P, K, N>("RastTriangleFPK"),    Tri<F, P, K, ZR>("RastTriangleFPKZR"),
    Tri<F, P, K, ZW>("RastTriangleFPKZW"), Tri<F, P, K, ZWR>("RastTriangleFPKZWR"),
    Tri<F, P, T, N>("RastTriangleFPT"),    Tri<F, P, T, ZR>("RastTriangleFPTZR"),
    Tri<F, P, T, ZW>("RastTriangleFPTZW"), Tri<F, P, T, ZWR>("RastTriangleFPTZWR"),
    Tri<F, X, K, N>("RastTriangleFXK"),    Tri<F, X, K, ZR>("RastTriangleFXKZR"),
    Tri<F, X, K, ZW>("RastTriangleFXKZW"), Tri<F, X, K, ZWR>("RastTriangleFXKZWR"),
    Tri<F, X, T, N>("RastTriangleFXT"),    Tri<F, X, T, ZR>("RastTriangleFXTZR"),
    Tri<F, X, T, ZW>("RastTriangleFXTZW"), Tri<F, X, T, ZWR>("RastTriangleFXTZWR"),
    Tri<G, S, C, N>("RastTriangleGSC"),    Tri<G, S, C, ZR>("RastTriangleGSCZR"),
    Tri<G, S, C, ZW>("RastTriangleGSCZW"), Tri<G, S, C, ZWR>("RastTriangleGSCZWR"),
    Tri<G, S, K, N>("RastTriangleGSK"),    Tri<G, S, K, ZR>("RastTriangleGSKZR"),
    Tri<G, S, K, ZW>("RastTriangleGSKZW"), Tri<G, S, K, ZWR>("RastTriangleGSKZWR"),
    Tri<G, S, T, N>("RastTriangleGST"),    Tri<G, S, T, ZR>("RastTriangleGSTZR"),
    Tri<G, S, T, ZW>("RastTriangleGSTZW"), Tri<G, S, T, ZWR>("RastTriangleGSTZWR"),
    Tri<G, X, K, N>("RastTriangleGXK"),    Tri<G, X, K, ZR>("RastTriangleGXKZR"),
    Tri<G, X, K, ZW>("RastTriangleGXKZW"), Tri<G, X, K, ZWR>("RastTriangleGXKZWR"),
    Tri<G, X, T, N>("RastTriangleGXT"),    Tri<G, X, T, ZR>("RastTriangleGXTZR"),
    Tri<G, X, T, ZW>("RastTriangleGXTZW"), Tri<G, X, T, ZWR>("RastTriangleGXTZWR"),
}};

const std::array<FillerEntry<RectFiller>, kRectFillerCount> kRectFillers = {{
    Rect<false, false, N>("BurstRectTex"),
    Rect<false, false, ZR>("BurstRectTexZR"),
    Rect<false, false, ZW>("BurstRectTexZW"),
    Rect<false, false, ZWR>("BurstRectTexZWR"),
    Rect<false, true, N>("BurstRectTexFx"),
    Rect<false, true, ZR>("BurstRectTexFxZR"),
    Rect<false, true, ZW>("BurstRectTexFxZW"),
    Rect<false, true, ZWR>("BurstRectTexFxZWR"),
    Rect<true, false, N>("BurstRectTexKey"),
    Rect<true, false, ZR>("BurstRectTexKeyZR"),
    Rect<true, false, ZW>("BurstRectTexKeyZW"),
    Rect<true, false, ZWR>("BurstRectTexKeyZWR"),
    Rect<true, true, N>("BurstRectTexKeyFx"),
    Rect<true, true, ZR>("BurstRectTexKeyFxZR"),
    Rect<true, true, ZW>("BurstRectTexKeyFxZW"),
    Rect<true, true, ZWR>("BurstRectTexKeyFxZWR"),
}};

const std::array<FillerEntry<LineFiller>, kLineFillerCount> kLineFillers = {{
    Line<N>("RastLineFSC"),
    Line<ZR>("RastLineFSCZR"),
    Line<ZW>("RastLineFSCZW"),
    Line<ZWR>("RastLineFSCZWR"),
}};

int DepthFormOf(const FillerStates& s) {
    if (s.zEnable == 0) return 0;
    if (s.zRead != 0) return s.zWrite != 0 ? 3 : 1;
    return s.zWrite != 0 ? 2 : 0;
}

int TriangleFillerIndex(const FillerStates& s, bool textured) {
    // Kind numbers of the table order.
    enum { FSC, FSK, FST, FPK, FPT, FXK, FXT, GSC, GSK, GST, GXK, GXT };
    const bool flat = s.shadeMode == TAVFXSHADE_FLAT;
    const bool keyed = s.colorKeyEnable != 0;
    int kind;
    if (!textured) {
        kind = flat ? FSC : GSC;
    } else if (flat) {
        switch (s.perspective) {
        case 0:
            kind = keyed ? FSK : FST;
            break;
        case 1:
            kind = keyed ? FPK : FPT;
            break;
        case 2:
            kind = keyed ? FXK : FXT;
            break;
        default:
            return -1;
        }
    } else if (s.perspective == 0) {
        kind = keyed ? GSK : GST;
    } else {
        kind = keyed ? GXK : GXT;
    }
    return kind * kDepthForms + DepthFormOf(s);
}

int RectFillerIndex(const FillerStates& s, uint32_t fx) {
    const int key = s.colorKeyEnable != 0 ? 1 : 0;
    return (2 * key + (fx == 1 ? 1 : 0)) * kDepthForms + DepthFormOf(s);
}

} // namespace tavraster
