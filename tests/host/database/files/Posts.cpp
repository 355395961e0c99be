/*
 * Supplies the element classes, regeneration step and document upgrader that the file tests build
 * on. A post's height drives its top through the step, which logs each run in the shared history.
 * The class descriptions name the stored fields and convert older data; a stored depth no longer
 * has a member in the post, so it travels through the upgrader into a footing cell. The fixture
 * builds a small committed document from these.
 */
#include "Posts.h"

#include "database/regeneration/AtomKind.h"
#include "database/regeneration/RegenStep.h"

namespace brelm::posts {
namespace {

struct TopStep : RegenStep {
    using RegenStep::RegenStep;

    // A call with a parents list only asks for dependencies, and this step adds none. Otherwise
    // the top is written before the height is judged: a height of -2 leaves a top of -1 and then
    // fails.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            return Err::Ok;
        }
        Post& post = doc.require<Post>(getElementId());
        history.push_back("step " + std::to_string(post.getId().value()));
        post.preTouchElement();
        post.top = post.height + 1;
        return post.height < 0 ? Err::Failed : Err::Ok;
    }
};

template <class T>
T& addPost(ADocument& doc, double height) {
    auto post = std::make_unique<T>();
    post->height = height;
    return doc.addElement(std::move(post));
}

}  // namespace

Arr<AString> history;

// Version 3 derives the top from a height that version 2 has already divided, so a version 1
// height of 96 has to become 8 before the top becomes 9.
const PersistentClass<Post, Element> Post::kClass{
    "Post",
    OlderName{"Stud"},
    Version{3},
    {
        field("height", &Post::height),
        field("top", &Post::top),
        field("grade", &Post::grade),
        field("owner", &Post::owner),
        field("profile", &Post::profile),
        detachedField<bool>("isOak", [](Post& post, bool isOak) { post.grade = isOak ? "D30" : post.grade; }),
        detachedField<double>("depth",
                              [](Post& post, double depth, const ClassUpgradeContext& context) {
                                  EXPECT_EQ(getTopLevelObjectAsElement(context), &post);
                                  // Keyed by post id until the upgrader reaches that element. A
                                  // version 1 depth of 72 is kept as 6, later ones unchanged.
                                  getDocumentUpgrader<MoveDepthsToFootings>(context).depths[post.getId()] =
                                      context.storedVersion < 2 ? depth / 12 : depth;
                              }),
        droppedField("colour"),
        classUpgrade(3, [](Post& post) { post.top = post.height + 1; }),
        classUpgrade(2, [](Post& post) { post.height /= 12; }),
    }};

const PersistentClass<Mast, Post> Mast::kClass{"Mast", Version{1}};
const PersistentClass<Footing, Cell> Footing::kClass{"Footing", {field("depth", &Footing::depth)}};
const PersistentClass<Survey, AppInfo> Survey::kClass{"Survey", {field("surveyed", &Survey::surveyed)}};

void Post::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    Element::getDetermRegenSteps(steps);
    steps.push_back(std::make_unique<TopStep>(AtomKind::definition, getId()));
}

DocumentUpgradeControl MoveDepthsToFootings::singleElementUpgrade(const DocumentUpgradeContext&, Element& element) {
    // Without this check, elements that had no stored depth would gain a footing too.
    if (depths.contains(element.getId())) {
        element.addCell(std::make_unique<Footing>()).depth = depths[element.getId()];
    }
    return DocumentUpgradeControl::done;
}

PostsTest::PostsTest() {
    Transaction transaction(doc, "Build");
    Post& firstPost = addPost<Post>(doc, 8);
    Post& secondPost = addPost<Post>(doc, 10);
    Mast& theMast = addPost<Mast>(doc, 30);
    // Both posts point to the same array, which lets tests check that sharing survives a save.
    firstPost.profile = secondPost.profile = std::make_shared<Arr<double>>(4, 0.5);
    theMast.addCell(std::make_unique<Footing>()).depth = 6;
    first = firstPost.getId();
    second = secondPost.getId();
    mast = theMast.getId();
    doc.addAppInfo(std::make_unique<Survey>()).surveyed = {first};
    EXPECT_EQ(transaction.commit(), TransactionStatus::committed);
    // Drops the steps logged while building, so that a test sees only its own.
    history.clear();
}

}  // namespace brelm::posts
