// The options a filler is specialised for, and what each combination carries from vertex
// to pixel. A filler's name spells its options:
//   shading  F flat (one light level) | G Gouraud (level interpolated)
//   mapping  S affine | P perspective at span ends | X perspective every 8 pixels
//   texels   C solid colour | K texture with colour key | T texture
//   depth    (none) | ZR test only | ZW write only | ZWR test and write
#pragma once

#include <cstdint>

namespace tavraster {

enum class Shade { Flat, Gouraud };
enum class Mapping { Affine, Perspective, Perspective8 };
enum class Texels { Solid, Keyed, Opaque };
enum class Depth { None, Read, Write, ReadWrite };

// The number of forms per depth handling, in table order: none, ZR, ZW, ZWR.
constexpr int kDepthForms = 4;

template <Depth D> struct DepthRule {
    static constexpr bool kTests = D == Depth::Read || D == Depth::ReadWrite;
    static constexpr bool kStores = D == Depth::Write || D == Depth::ReadWrite;
    static constexpr bool kUsed = D != Depth::None;

    // Whether a pixel at depth value z (base + depth) is drawn over the stored cell.
    static bool Passes(const uint32_t* cell, uint32_t z) {
        if constexpr (kTests) return *cell <= z;
        return true;
    }
    static void Store(uint32_t* cell, uint32_t z) {
        if constexpr (kStores) *cell = z;
    }
};

template <Shade S, Mapping M, Texels T, Depth D> struct TriangleForm : DepthRule<D> {
    static constexpr bool kGouraud = S == Shade::Gouraud;
    static constexpr bool kTextured = T != Texels::Solid;
    static constexpr bool kKeyed = T == Texels::Keyed;
    static constexpr Mapping kMapping = M;
    static constexpr bool kPerspective = M != Mapping::Affine;
    // Depth is carried when it is tested or stored, and by the perspective forms, which
    // look w up from it.
    static constexpr bool kCarriesDepth = DepthRule<D>::kUsed || kPerspective;
    // The perspective forms carry depth * 64, the others depth * 65536.
    static constexpr int kDepthShift = kPerspective ? 6 : 16;
};

} // namespace tavraster
