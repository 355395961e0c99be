#include "database/helpers/ElementHelper.h"

#include "BlockFixture.h"

namespace brelm::blocks {
namespace {

using Helpers = BlockFixture;

/// A kind of helper that no class of the blocks' has until a test gives it one.
class Greeting : public ElementHelper {
public:
    using ElementHelper::ElementHelper;
    virtual AString word() const { return "hello"; }
};

class Wave : public Greeting {
public:
    using Greeting::Greeting;
    AString word() const override { return "wave"; }
};

class Tall : public Block {
public:
    static const PersistentClass<Tall, Block> kClass;
    using Block::Block;
};

const PersistentClass<Tall, Block> Tall::kClass{"Tall", Version{1}, {}};

AString greetingOf(const Element& element) {
    const Owner<Greeting> greeting = createHelper<Greeting>(element);
    return greeting ? greeting->word() : "";
}

// What a class was found to have is asked for again and again, and must give way to a factory added later.
TEST_F(Helpers, AFactoryServesItsClassAndThoseBelowTheNearestOther) {
    const Block& block = add();
    const Tall& tall = add<Tall>();
    EXPECT_EQ(greetingOf(block), "");
    EXPECT_EQ(greetingOf(tall), "");

    const HelperFactory<Greeting, Block, Greeting> forBlocks;
    EXPECT_EQ(greetingOf(block), "hello");
    EXPECT_EQ(greetingOf(tall), "hello");

    const HelperFactory<Greeting, Tall, Wave> forTallOnes;
    EXPECT_EQ(greetingOf(block), "hello");
    EXPECT_EQ(greetingOf(tall), "wave");
}

}  // namespace
}  // namespace brelm::blocks
