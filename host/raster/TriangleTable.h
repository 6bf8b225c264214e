// The 48 triangle fillers in table order (Fillers.h), each the walker specialised for
// its options with one span kernel. A span kernel's file instantiates the table with its
// entry point: Filler<Form>::Fill, which paints through the walker (TriangleWalker.h).
#pragma once

#include "FillerForms.h"
#include "Fillers.h"
#include "TriangleWalker.h"

namespace tavraster {

namespace detail {

// Tri builds one table entry by combining the four options into a TriangleForm and taking that
// form's Fill from the given filler template, so each entry is a separate specialisation.
template <template <class> class Filler, Shade Sh, Mapping M, Texels Tx, Depth D>
constexpr FillerEntry<TriangleFiller> Tri(const char* name) {
    using Form = TriangleForm<Sh, M, Tx, D>;
    // The first and third flags are the same for every entry; the second follows the form's
    // kTextured and the fourth its kUsed, which the walker uses to decide whether a depth cell
    // pointer goes to the kernel.
    return {name, &Filler<Form>::Fill, {true, Form::kTextured, false, Form::kUsed}};
}

} // namespace detail

// The 48 entries come from 28 flat ones (affine with solid, keyed and opaque texels; perspective
// and every-8 perspective with keyed and opaque) and 20 Gouraud ones (affine with all three,
// every-8 perspective with two), with no Gouraud plain-perspective entries.
template <template <class> class Filler> constexpr TriangleFillerTable TriangleFillers() {
    using detail::Tri;
    // These short names are the letters of the entry names: F/G shading, S/P/X mapping, C/K/T
    // texels and the depth suffixes, so each name can be checked against its template arguments.
    constexpr Shade F = Shade::Flat, G = Shade::Gouraud;
    constexpr Mapping S = Mapping::Affine, P = Mapping::Perspective, X = Mapping::Perspective8;
    constexpr Texels C = Texels::Solid, K = Texels::Keyed, T = Texels::Opaque;
    constexpr Depth N = Depth::None, ZR = Depth::Read, ZW = Depth::Write, ZWR = Depth::ReadWrite;
    // Depth mode changes fastest, so within each group of four the entry at offset 0 is None, 1
    // Read, 2 Write and 3 ReadWrite; for example entry 13 is 12 + 1, RastTriangleFPKZR. Inserting
    // an entry shifts the index of every later one.
    return {{
        Tri<Filler, F, S, C, N>("RastTriangleFSC"),
        Tri<Filler, F, S, C, ZR>("RastTriangleFSCZR"),
        Tri<Filler, F, S, C, ZW>("RastTriangleFSCZW"),
        Tri<Filler, F, S, C, ZWR>("RastTriangleFSCZWR"),
        Tri<Filler, F, S, K, N>("RastTriangleFSK"),
        Tri<Filler, F, S, K, ZR>("RastTriangleFSKZR"),
        Tri<Filler, F, S, K, ZW>("RastTriangleFSKZW"),
        Tri<Filler, F, S, K, ZWR>("RastTriangleFSKZWR"),
        Tri<Filler, F, S, T, N>("RastTriangleFST"),
        Tri<Filler, F, S, T, ZR>("RastTriangleFSTZR"),
        Tri<Filler, F, S, T, ZW>("RastTriangleFSTZW"),
        Tri<Filler, F, S, T, ZWR>("RastTriangleFSTZWR"),
        Tri<Filler, F, P, K, N>("RastTriangleFPK"),
        Tri<Filler, F, P, K, ZR>("RastTriangleFPKZR"),
        Tri<Filler, F, P, K, ZW>("RastTriangleFPKZW"),
        Tri<Filler, F, P, K, ZWR>("RastTriangleFPKZWR"),
        Tri<Filler, F, P, T, N>("RastTriangleFPT"),
        Tri<Filler, F, P, T, ZR>("RastTriangleFPTZR"),
        Tri<Filler, F, P, T, ZW>("RastTriangleFPTZW"),
        Tri<Filler, F, P, T, ZWR>("RastTriangleFPTZWR"),
        Tri<Filler, F, X, K, N>("RastTriangleFXK"),
        Tri<Filler, F, X, K, ZR>("RastTriangleFXKZR"),
        Tri<Filler, F, X, K, ZW>("RastTriangleFXKZW"),
        Tri<Filler, F, X, K, ZWR>("RastTriangleFXKZWR"),
        Tri<Filler, F, X, T, N>("RastTriangleFXT"),
        Tri<Filler, F, X, T, ZR>("RastTriangleFXTZR"),
        Tri<Filler, F, X, T, ZW>("RastTriangleFXTZW"),
        Tri<Filler, F, X, T, ZWR>("RastTriangleFXTZWR"),
        Tri<Filler, G, S, C, N>("RastTriangleGSC"),
        Tri<Filler, G, S, C, ZR>("RastTriangleGSCZR"),
        Tri<Filler, G, S, C, ZW>("RastTriangleGSCZW"),
        Tri<Filler, G, S, C, ZWR>("RastTriangleGSCZWR"),
        Tri<Filler, G, S, K, N>("RastTriangleGSK"),
        Tri<Filler, G, S, K, ZR>("RastTriangleGSKZR"),
        Tri<Filler, G, S, K, ZW>("RastTriangleGSKZW"),
        Tri<Filler, G, S, K, ZWR>("RastTriangleGSKZWR"),
        Tri<Filler, G, S, T, N>("RastTriangleGST"),
        Tri<Filler, G, S, T, ZR>("RastTriangleGSTZR"),
        Tri<Filler, G, S, T, ZW>("RastTriangleGSTZW"),
        Tri<Filler, G, S, T, ZWR>("RastTriangleGSTZWR"),
        Tri<Filler, G, X, K, N>("RastTriangleGXK"),
        Tri<Filler, G, X, K, ZR>("RastTriangleGXKZR"),
        Tri<Filler, G, X, K, ZW>("RastTriangleGXKZW"),
        Tri<Filler, G, X, K, ZWR>("RastTriangleGXKZWR"),
        Tri<Filler, G, X, T, N>("RastTriangleGXT"),
        Tri<Filler, G, X, T, ZR>("RastTriangleGXTZR"),
        Tri<Filler, G, X, T, ZW>("RastTriangleGXTZW"),
        Tri<Filler, G, X, T, ZWR>("RastTriangleGXTZWR"),
    }};
}

} // namespace tavraster
