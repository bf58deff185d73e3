/*
 * Packs text assets into a bundle, reads them back and checks both container tags that are written
 * here by hand. The shared entries hold payloads that are already archive-encoded, so a test can
 * pass them to Bundle::Pack or build the file itself: encode the entry list, compress it as one
 * Zstandard frame and put a four-byte tag in front.
 */
#include <gtest/gtest.h>
#include <zstd.h>

#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Error.h"

namespace tarnwick::assets {
namespace {

std::string Encoded(const std::string& text) {
    TextAsset asset;
    asset.Text = text;
    return Archive::Encode(asset);
}

const BundleEntries kEntries{{{"text", "greeting"}, Encoded("hello")},
                             {{"text", "long"}, Encoded(std::string(100000, 'a'))}};

TEST(BundleTest, APackedBundleHoldsItsObjectsCompressedAndDecodesThemWhole) {
    const std::string packed = Bundle::Pack(kEntries);
    // The long text shrinks to a small part of its length.
    EXPECT_LT(packed.size(), 2000);
    const Ref<Bundle> bundle = Bundle::Parse("packed", packed);
    EXPECT_EQ(bundle->Get<TextAsset>("greeting")->Text, "hello");
    EXPECT_EQ(bundle->Get<TextAsset>("long")->Text, std::string(100000, 'a'));
    EXPECT_EQ(bundle->Names("text"), (std::vector<std::string>{"greeting", "long"}));
}

TEST(BundleTest, ABundleOfTheWholeFrameFormatStillReads) {
    BundleEntries entries = kEntries;
    const std::string content = Archive::Encode(entries);
    // Compression needs room for its worst case, so the buffer starts at the bound and is then cut
    // to the size that was really written.
    std::string frame(ZSTD_compressBound(content.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), content.data(), content.size(), 3));
    const Ref<Bundle> bundle = Bundle::Parse("whole", "TWB1" + frame);
    EXPECT_EQ(bundle->Get<TextAsset>("greeting")->Text, "hello");
    EXPECT_EQ(bundle->Get<TextAsset>("long")->Text.size(), 100000);
}

TEST(BundleTest, AnObjectWhoseFrameIsDamagedIsAnErrorThatNamesItAndTheBundle) {
    // The outer checksum catches a damaged file; an object that was packed wrongly is caught as the file is read.
    BundleEntries entries{{{"text", "broken"}, "not a frame at all"}};
    const std::string content = Archive::Encode(entries);
    std::string frame(ZSTD_compressBound(content.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), content.data(), content.size(), 1));
    try {
        // Under this tag the object's own bytes have to be a compressed frame as well. The outer
        // frame here is sound, so the plain text inside it is what fails. Parse and Get both stand
        // in the try block, so either may throw.
        Bundle::Parse("odd", "TWB2" + frame)->Get<TextAsset>("broken");
        ADD_FAILURE() << "a damaged object was decoded";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("\"broken\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("\"odd\""), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace tarnwick::assets
