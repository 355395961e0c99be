#include "database/helpers/ElementHelper.h"

#include <cstddef>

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

/// Counts the helpers of its kind that live, and keeps more than a lent helper's room where it is told to.
class Counted : public ElementHelper {
public:
    explicit Counted(Element& element) : ElementHelper(element) { ++s_living; }
    ~Counted() override { --s_living; }
    static inline int s_living = 0;
};

/// A kind whose factory is added without a placer.
class Farewell : public ElementHelper {
public:
    using ElementHelper::ElementHelper;
    AString word() const { return "bye"; }
};

class Large : public Counted {
public:
    using Counted::Counted;
    char bytes[kLentHelperBytes] = {};
};

// A lent helper is the one that the element's class is given, lives as long as its borrower, and is made in the
// borrower's room where it fits and in a block of the heap where it does not, or where its factory only makes one.
TEST_F(Helpers, ALentHelperIsTheClassesOwnAndEndsWithItsBorrower) {
    const Block& block = add();
    const Tall& tall = add<Tall>();
    EXPECT_FALSE(LentHelper<Counted>(&block));
    EXPECT_FALSE(LentHelper<Counted>(nullptr));

    const HelperFactory<Counted, Block, Counted> forBlocks;
    const HelperFactory<Counted, Tall, Large> forTallOnes;
    {
        const LentHelper<Counted> small(&block);
        const LentHelper<Counted> large(&tall);
        ASSERT_TRUE(small && large);
        EXPECT_EQ(&small->getElement(), &block);
        EXPECT_EQ(&large->getElement(), &tall);
        EXPECT_NE(dynamic_cast<const Large*>(large.get()), nullptr);
        EXPECT_EQ(dynamic_cast<const Large*>(small.get()), nullptr);
        const auto* room = reinterpret_cast<const std::byte*>(&small);
        const auto* smallAt = reinterpret_cast<const std::byte*>(small.get());
        const auto* largeAt = reinterpret_cast<const std::byte*>(large.get());
        EXPECT_TRUE(smallAt >= room && smallAt < room + sizeof(small));
        room = reinterpret_cast<const std::byte*>(&large);
        EXPECT_FALSE(largeAt >= room && largeAt < room + sizeof(large));
        EXPECT_EQ(Counted::s_living, 2);
    }
    EXPECT_EQ(Counted::s_living, 0);

    HelperRegistry::add(typeid(Farewell), ARuntimeClass::of<Block>(),
                        [](Element& element) -> Owner<ElementHelper> { return std::make_unique<Farewell>(element); });
    const LentHelper<Farewell> made(&tall);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->word(), "bye");
    EXPECT_EQ(&made->getElement(), &tall);
}

}  // namespace
}  // namespace brelm::blocks
