// TAVFxTexManager: a resource manager of textures under numeric identifiers, saved and
// loaded as one texture-set file:
//   int32 N, then N records of: int32 kind (1 = texture), int32 identifier, and the
//   texture's own saved form (TAVFxTexture).
//
// Field order and virtual slot order are part of the module contract.
#pragma once

#include "TAVExport.h"
#include "TAVIoObject.h"

class TAVFxTexture;

class TAV_API TAVFxTexManager : public TAVFManager {
public:
    // Record kinds of the texture-set file.
    static constexpr int32_t KIND_TEXTURE = 1;
    static constexpr int32_t KIND_END = 2;

    // A new empty manager, reference count 1.
    static TAVFxTexManager* Create();

    // Slot 2: deletes the object.
    void Releasei() override;
    // Slot 3: the occupied slots in slot order (so a reload compacts the slots); 0, or -1
    // when the stream does not take the bytes.
    int SaveDataToStream(TAVStream* s) override;
    // Slot 4: reads a texture set and adds its textures. Returns the slot index of the
    // first texture added; -1 for N < 1, for a record of kind 2 (the end mark) and for
    // anything that stops the load: a record of another kind (its length is not stored),
    // a texture that cannot be read, a count the stream cannot hold or a short stream.
    // Textures added before the stop stay in the manager.
    int LoadDataFromStream(TAVStream* s) override;

    // The texture under an identifier, without adding a reference; null when absent.
    TAVFxTexture* GetTexture(uint32_t id);

protected:
    TAVFxTexManager() = default;
    ~TAVFxTexManager() override = default;
};
