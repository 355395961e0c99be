// The layers of a wall type, from the exterior inwards, or of a floor type, from the top down.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"

namespace brelm {

enum class LayerFunction { None = 0, Structure = 1, Substrate = 2, Insulation = 3, Finish = 4, StructuralDeck = 200 };

/// Where the ribs of a deck lie.
enum class StructDeckEmbeddingType {
    NotADeck = -1,
    InLayerAbove = 0,  ///< they take their depth from the layer above, which they bound
    Standalone = 1,    ///< they fill the deck's own layer
    InLayerBelow = 2,
};

struct CompoundStructureLayer {
    static const PersistentClass<CompoundStructureLayer> kClass;

    /// A deck of ribs in the shape of the profile, which is a type of a profile family.
    static CompoundStructureLayer deck(ElementId profileId,
                                       StructDeckEmbeddingType embedding = StructDeckEmbeddingType::InLayerAbove,
                                       double width = 0, ElementId materialId = {});

    double width = 0;
    LayerFunction function = LayerFunction::Structure;
    ElementId materialId{};
    ElementId deckProfileId{};
    StructDeckEmbeddingType deckEmbedding = StructDeckEmbeddingType::NotADeck;

    bool isDeck() const { return function == LayerFunction::StructuralDeck; }
    bool operator==(const CompoundStructureLayer&) const = default;
};

class CompoundStructure {
public:
    static const PersistentClass<CompoundStructure> kClass;

    CompoundStructure() = default;
    /// Throws ArgumentException unless the layers add up to some width, only decks are without one, and each deck, and
    /// no other layer, says how it is embedded.
    explicit CompoundStructure(Arr<CompoundStructureLayer> layers);

    const Arr<CompoundStructureLayer>& getLayers() const { return m_layers; }
    int getNumLayers() const { return static_cast<int>(m_layers.size()); }
    double getWidth() const;
    /// The width of all layers before this one.
    double getOffsetOfLayer(int index) const;
    bool hasStructuralDeck() const;
    /// The material of the first layer that bears load.
    ElementId getStructuralMaterialId() const;

    // A layer that does not exist has no width, function, material or deck.
    double getLayerWidth(int index) const { return layerAt(index).width; }
    LayerFunction getLayerFunction(int index) const { return layerAt(index).function; }
    ElementId getMaterialId(int index) const { return layerAt(index).materialId; }
    ElementId getDeckProfileId(int index) const { return layerAt(index).deckProfileId; }
    StructDeckEmbeddingType getDeckEmbeddingType(int index) const { return layerAt(index).deckEmbedding; }

    /// The same without the materials and profiles for which the test holds.
    [[nodiscard]] CompoundStructure without(const IdPredicate& isGone) const;

    bool operator==(const CompoundStructure&) const = default;

private:
    CompoundStructureLayer layerAt(int index) const;

    Arr<CompoundStructureLayer> m_layers;
};

}  // namespace brelm
