// The old address of a page that has a folder of its own now (editor.html, class.html, which
// bookmarks, the manual and links in made pages still name): the page goes on to its new address,
// the one link of the old page, with the same query and "#", in place of the old in the history.
const moved = new URL(document.querySelector("a[href]").getAttribute("href"), location.href);
moved.search = location.search;
moved.hash = location.hash;
location.replace(moved.href);
