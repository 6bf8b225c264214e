/*
 * Holds the constant filler tables, each entry pairing a name, a specialised walker and what that
 * walker needs. The index functions map raster states onto these tables, so each table's order
 * must match its index arithmetic. The triangle tables are generated per span kernel and gathered
 * in a family whose first variant is the portable one.
 */
#include "Fillers.h"

#include "LineWalker.h"
#include "TriangleTable.h"

namespace tavraster {

namespace {

// Short names for the depth forms, in table order.
constexpr Depth N = Depth::None, ZR = Depth::Read, ZW = Depth::Write, ZWR = Depth::ReadWrite;

template <bool Key, bool Fx, Depth D> constexpr FillerEntry<RectFiller> Rect(const char* name) {
    using Form = RectForm<Key, Fx, D>;
    // Rectangles always need a texture and never the light table, need the effect row only for Fx,
    // and need the z-buffer only in the z forms.
    return {name, &FillRect<Form>, {false, true, Fx, Form::kUsed}};
}

template <Depth D> constexpr FillerEntry<LineFiller> Line(const char* name) {
    using Form = LineForm<D>;
    // Lines draw a palette index directly, so only the z forms need anything.
    return {name, &FillLine<Form>, {false, false, false, Form::kUsed}};
}

// Every triangle filler paints its spans with the span kernel of any processor.
template <class Form> struct PortableFill {
    static int Fill(const FillContext& c, const TAVFXTLVERTEX* a, const TAVFXTLVERTEX* b,
                    const TAVFXTLVERTEX* d) {
        return FillTriangle<Form, PortableSpans>(c, a, b, d);
    }
};

} // namespace

const TriangleFillerTable kTriangleFillers = TriangleFillers<PortableFill>();

const tavplat::KernelFamily<const TriangleFillerTable*>& TriangleFillerFamily() {
    // The portable variant requires no processor features. The AVX-512 one requires the AVX512F,
    // AVX512BW and BMI2 bits.
    static const TriangleFillerVariant kVariants[] = {
        {"portable", tavplat::SimdLevel::Portable, 0, &kTriangleFillers},
#if defined(__x86_64__)
        {"avx512", tavplat::SimdLevel::Avx512,
         tavplat::CPU_AVX512F | tavplat::CPU_AVX512BW | tavplat::CPU_BMI2,
         &avx512::kTriangleFillers},
#endif
    };
    static const tavplat::KernelFamily<const TriangleFillerTable*> family(kVariants);
    return family;
}

// Key major, then Fx, then depth form, matching RectFillerIndex.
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
    // With the z-buffer off, the read and write states are ignored.
    if (s.zEnable == 0) return 0;
    if (s.zRead != 0) return s.zWrite != 0 ? 3 : 1;
    // Enabled but neither reading nor writing gives the plain form.
    return s.zWrite != 0 ? 2 : 0;
}

int TriangleFillerIndex(const FillerStates& s, bool textured) {
    // Kind numbers of the table order.
    enum { FSC, FSK, FST, FPK, FPT, FXK, FXT, GSC, GSK, GST, GXK, GXT };
    const bool flat = s.shadeMode == TAVFXSHADE_FLAT;
    const bool keyed = s.colorKeyEnable != 0;
    int kind;
    // Solid fillers ignore perspective and colour key.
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
            // For example, flat textured with perspective 3 yields -1.
            return -1;
        }
    } else if (s.perspective == 0) {
        kind = keyed ? GSK : GST;
    } else {
        // There are no Gouraud P kinds, so perspective 1 also maps to X.
        kind = keyed ? GXK : GXT;
    }
    // Flat, textured, perspective 1, keyed, ZWR gives FPK 3, so 3 * 4 + 3 = 15.
    return kind * kDepthForms + DepthFormOf(s);
}

int RectFillerIndex(const FillerStates& s, uint32_t fx) {
    const int key = s.colorKeyEnable != 0 ? 1 : 0;
    // Keyed, fx 1, ZR gives (2 + 1) * 4 + 1 = 13, which is BurstRectTexKeyFxZR.
    return (2 * key + (fx == 1 ? 1 : 0)) * kDepthForms + DepthFormOf(s);
}

} // namespace tavraster
