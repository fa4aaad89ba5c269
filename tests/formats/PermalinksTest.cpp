#include "formats/Permalinks.h"
#include "formats/WalkthroughExport.h"

#include "goto/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace pathwicks {
namespace {

// The environment of a run that needs only PATH, to find git.
EditorEnvironment pathOnly() {
    EditorEnvironment environment;
    environment.path = std::getenv("PATH");
    return environment;
}

TEST(Permalinks, EachHostHasItsFormFromAnyFormOfRemote) {
    const std::vector<HostTemplate> user = {
        {"git.Example.com", "https://git.example.com/{repo}/blob/{commit}/{path}#L{line}"}};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"git@github.com:o/r.git", "https://github.com/o/r/blob/C/a%20b/c%3F.c#L10"},
        {"https://user:secret@GitHub.com/o/r/", "https://github.com/o/r/blob/C/a%20b/c%3F.c#L10"},
        {"ssh://git@gitlab.com:22/group/sub/p.git",
         "https://gitlab.com/group/sub/p/-/blob/C/a%20b/c%3F.c#L10"},
        {"https://gitlab.example.org/g/p.git",
         "https://gitlab.example.org/g/p/-/blob/C/a%20b/c%3F.c#L10"},
        {"git@codeberg.org:o/r.git", "https://codeberg.org/o/r/src/commit/C/a%20b/c%3F.c#L10"},
        {"https://gitea.com/o/r", "https://gitea.com/o/r/src/commit/C/a%20b/c%3F.c#L10"},
        {"git@bitbucket.org:w/r.git", "https://bitbucket.org/w/r/src/C/a%20b/c%3F.c#lines-10"},
        {"https://git.sr.ht/~u/r", "https://git.sr.ht/~u/r/tree/C/item/a%20b/c%3F.c#L10"},
        {"git@git.sr.ht:~u/r", "https://git.sr.ht/~u/r/tree/C/item/a%20b/c%3F.c#L10"},
        {"git@git.example.com:team/tool.git",
         "https://git.example.com/team/tool/blob/C/a%20b/c%3F.c#L10"},
        {"https://elsewhere.org/o/r.git", ""},
        {"/srv/git/r.git", ""},
        {"file:///srv/git/r.git", ""},
        {"./r", ""},
        {"git@github.com:", ""},
    };
    for (const auto& [url, expected] : cases) {
        const auto remote = remoteRepository(url);
        const auto link = remote ? permalink(*remote, user, "C", "a b/c?.c", 10) : std::nullopt;
        EXPECT_EQ(link.value_or(""), expected) << url;
    }
}

TEST(Permalinks, UserHostsComeFromTheirFile) {
    TempTree tree;
    EditorEnvironment environment;
    environment.variables = {{"XDG_CONFIG_HOME", tree.path()}};
    const auto none = readHostTemplates(environment);
    ASSERT_TRUE(std::holds_alternative<std::vector<HostTemplate>>(none));
    EXPECT_TRUE(std::get<std::vector<HostTemplate>>(none).empty());
    tree.write("pathwicks/hosts.json",
               R"({"hosts": [{"host": "h.org", "file": "https://h.org/{repo}#{line}"}]})");
    const auto hosts = std::get<std::vector<HostTemplate>>(readHostTemplates(environment));
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].file, "https://h.org/{repo}#{line}");
    tree.write("pathwicks/hosts.json",
               R"({"hosts": [{"host": "h.org", "file": "javascript:alert(1)//{repo}"}]})");
    EXPECT_TRUE(std::holds_alternative<std::string>(readHostTemplates(environment)));
}

void run(const std::string& folder, const std::string& command) {
    ASSERT_EQ(std::system(("cd '" + folder + "' && " + command + " > /dev/null 2>&1").c_str()), 0)
        << command;
}

// A work tree with a committed file, one changed since and one never added; origin given
// through an insteadOf rewrite.
class GitTree : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("git --version > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "git is not installed";
        for (const char* name : {"a.c", "b.c", "new.c"})
            tree.write(std::string("docs/") + name, "x\n// pathwick-1\n");
        run(tree.path(), "git init -q . && git config user.email t@t && git config user.name t "
                         "&& git add docs/a.c docs/b.c && git commit -qm one");
        tree.write("docs/b.c", "changed\n");
    }

    Permalinks links() {
        return Permalinks(readGitFolder(tree.path("docs"), pathOnly()), {});
    }

    TempTree tree;
};

TEST_F(GitTree, CommittedFilesLinkToTheCommitAndTheOthersSayWhyNot) {
    EXPECT_EQ(links().unavailable(), "the repository has no remote named origin");
    run(tree.path(), "git config url.https://github.com/.insteadOf gh: && "
                     "git remote add origin gh:o/r");
    const auto permalinks = links();
    ASSERT_FALSE(permalinks.unavailable()) << *permalinks.unavailable();
    const auto committed = permalinks.of({"a.c", 2});
    ASSERT_TRUE(committed.address) << committed.why;
    EXPECT_TRUE(std::regex_match(
        *committed.address, std::regex("https://github\\.com/o/r/blob/[0-9a-f]{40}/docs/a\\.c#L2")))
        << *committed.address;
    EXPECT_EQ(permalinks.of({"b.c", 2}).why, "b.c has changes not committed");
    EXPECT_EQ(permalinks.of({"new.c", 2}).why, "new.c is not committed");
    run(tree.path(), "git remote set-url origin https://elsewhere.org/o/r.git");
    EXPECT_EQ(links().unavailable(),
              "origin is on elsewhere.org, a host of unknown form (hosts.json can name it)");
    TempTree outside;
    EXPECT_EQ(
        Permalinks(readGitFolder(outside.path(), pathOnly()), {}).unavailable(),
        "the document's folder is not in a git work tree");
}

} // namespace
} // namespace pathwicks
