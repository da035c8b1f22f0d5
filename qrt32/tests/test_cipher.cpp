// The text cipher: what it refuses, round trips, the form of a cipher text,
// its seed, and encipherings on several threads at once.
#include "test_support.h"

#include "platform/platform.h"

#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the text cipher through QRT_encrypt and QRT_decrypt: a text of up to 31 printable
// characters becomes exactly 32 characters of codes 33 to 126, and deciphering gives it back. The
// helpers here test that form, encipher with a check on the result, and make random acceptable
// texts for the round trips. Cipher texts depend on the process id and the clock, so tests compare
// one with another only within a single second. Refused input answers -1 and leaves the output
// buffer as it was.
bool is_cipher_text(const std::string &cipher) {
    if (cipher.size() != 32) return false;
    for (char c : cipher)
        if (c < 33 || c > 126) return false;
    return true;
}

// The buffer holds 32 characters and a terminator. It starts zeroed, so a refused text comes back
// as an empty string after the failure is recorded; ASSERT macros cannot be used here because the
// function returns a value.
std::string encrypt(const std::string &plain) {
    char cipher[33] = {0};
    EXPECT_EQ(QRT_encrypt(plain.c_str(), cipher), 0) << plain;
    return cipher;
}

// Acceptable texts: 0 to 31 characters of codes 33 to 126, backslashes
// anywhere but last.
std::string random_plain(std::mt19937 &random) {
    std::uniform_int_distribution<int> length_of(0, 31), code(33, 126), coin(0, 3);
    std::string plain(static_cast<size_t>(length_of(random)), ' ');
    // About one character in four is forced to a backslash, since a plain draw over 94 codes would
    // seldom give the runs of backslashes worth testing.
    for (char &c : plain) c = static_cast<char>(coin(random) == 0 ? '\\' : code(random));
    if (!plain.empty() && plain.back() == '\\') plain.back() = 'z';
    return plain;
}

TEST(Cipher, RefusesTextsItCannotCarry) {
    const char *refused[] = {
        "with space",
        "tab\there",
        "del\x7f",
        "ends in a backslash\\",
        "\\",
        "0123456789012345678901234567890X",  // 32 characters
        "\xe9t\xe9",
    };
    // The refused texts hold codes outside 33 to 126, end in a backslash or are 32 characters
    // long, one more than fits.
    for (const char *plain : refused) {
        char cipher[33] = "untouched";
        EXPECT_EQ(QRT_encrypt(plain, cipher), -1) << plain;
        EXPECT_STREQ(cipher, "untouched");
    }
    char cipher[33];
    EXPECT_EQ(QRT_encrypt(nullptr, cipher), -1);
    EXPECT_EQ(QRT_encrypt("ok", nullptr), -1);
}

TEST(Cipher, RoundTripsEveryAcceptableText) {
    // A fixed seed lets a failure be repeated with the same library.
    std::mt19937 random(4);
    std::vector<std::string> plains = {"", "a", "a\\b", "\\\\x", "~!\"#", std::string(31, '~'),
                                       "0123456789012345678901234567890"};
    for (int i = 0; i < 500; ++i) plains.push_back(random_plain(random));
    for (const std::string &plain : plains) {
        std::string cipher = encrypt(plain);
        EXPECT_TRUE(is_cipher_text(cipher)) << cipher;
        char back[32];
        // Filled with a non-zero character so that the terminator has to come from QRT_decrypt.
        // The answered length counts it: "a\\b" has 3 characters and gives 4.
        std::memset(back, '#', sizeof back);
        EXPECT_EQ(QRT_decrypt(cipher.c_str(), back), static_cast<int32_t>(plain.size() + 1));
        EXPECT_EQ(std::string(back), plain);
    }
}

TEST(Cipher, SameTextInTheSameSecondGivesTheSameCipher) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        std::string first = encrypt("Secret\\Word"), second = encrypt("Secret\\Word");
        std::time_t after = std::time(nullptr);
        if (before != after) continue;  // the second turned in between: try again
        EXPECT_EQ(first, second);
        // The seed character: (process id mod 10) * 9 + (seconds mod 10), + 33.
        int seed = static_cast<int>(platform::process_id() % 10 * 9 + before % 10);
        EXPECT_EQ(first[0], static_cast<char>(seed + 33));
        return;
    }
    FAIL() << "the clock never stood still for two encipherings";
}

TEST(Cipher, DecipherRefusesWhatIsNotACipherText) {
    std::string cipher = encrypt("abc");
    const std::string refused[] = {
        cipher.substr(0, 31),
        cipher + "x",  // would run past the caller's 32 bytes
        std::string(" ") + cipher.substr(1),
        "",
    };
    for (const std::string &text : refused) {
        char plain[32] = "untouched";
        // The length must be exactly 32: both 31 and 33 characters are refused, and so is a space,
        // which lies just below the lowest code.
        EXPECT_EQ(QRT_decrypt(text.c_str(), plain), -1) << text;
        EXPECT_STREQ(plain, "untouched");
    }
    char plain[32];
    EXPECT_EQ(QRT_decrypt(nullptr, plain), -1);
    EXPECT_EQ(QRT_decrypt(cipher.c_str(), nullptr), -1);
}

// Each encipherment has a generator of its own: threads do not disturb each
// other.
TEST(Cipher, ThreadsEncipherAtTheSameTime) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so the elements do not move, and each thread writes only its
    // own element; no lock is needed.
    std::vector<int> failures(4, 0);
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([k, &failures] {
            std::mt19937 random(static_cast<unsigned>(k));
            for (int i = 0; i < 300; ++i) {
                std::string plain = random_plain(random);
                char cipher[33], back[32];
                // The order matters: `back` is read only once both calls have succeeded, as it is
                // uninitialised until then.
                if (QRT_encrypt(plain.c_str(), cipher) != 0 || QRT_decrypt(cipher, back) < 0 ||
                    plain != back)
                    ++failures[k];
            }
        });
    }
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
