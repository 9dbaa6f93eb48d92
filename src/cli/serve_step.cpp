// The --serve step: the object's live web page on the loopback address, with what the page posts back applied to
// the object's rows before the page is generated again.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine_text.h"
#include "page_files.h"
#include "page_server.h"
#include "page_state_head.h"
#include "recordpane/control.h"
#include "recordpane/recordpane.h"
#include "session.h"
#include "text_convert.h"

namespace recordpane_cli {
namespace {

std::u16string Described(RPHwnd control, const std::u16string& request) {
  const EngineText answer(rpDescribe(control, Units(request)));
  std::u16string value = FromUnits(answer.text);
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value == u"?" || value == u"!" ? std::u16string() : value;
}

// The text with each character that has a replacement replaced.
std::string Replaced(std::string_view text, std::initializer_list<std::pair<char, std::string_view>> replacements) {
  std::string out;
  for (const char c : text) {
    const auto* found = std::find_if(replacements.begin(), replacements.end(),
                                     [c](const std::pair<char, std::string_view>& r) { return r.first == c; });
    if (found != replacements.end()) {
      out += found->second;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string HtmlEscaped(std::string_view text) {
  return Replaced(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}});
}

// The page's hooks of a hosted page: its partial refresh posts the control's action and page state to /callback
// and hands the answer to the control's handler, and its submit posts them to / as a page of its own would. The
// text stands in a character-data section, so that an XHTML page stays well-formed XML with the script's "&&" and
// "&" in it; the section's marks are comments to the script.
std::string CallbackScript(const std::string& name) {
  return "<script>\n//<![CDATA[\n"
         "function recordpaneHostState(rp) {\n"
         "  if (rp && typeof rp.GetFullContext == 'function') return rp.GetFullContext();\n"
         "  var form = document.forms['" +
         name +
         "_submitForm'];\n"
         "  return form && form.elements['" +
         name + "_context'] ? form.elements['" + name +
         "_context'].value : '';\n"
         "}\n"
         "function callback(handler, action) {\n"
         "  var rp = window['" +
         name +
         "'];\n"
         "  var body = '" +
         name + "_action=' + encodeURIComponent(action) + '&" + name +
         "_context=' + encodeURIComponent(recordpaneHostState(rp));\n"
         "  fetch('/callback', {method: 'POST', headers: {'Content-Type': 'application/x-www-form-urlencoded'},\n"
         "                      body: body})\n"
         "    .then(function (answer) { return answer.text(); })\n"
         "    .then(function (text) { handler(text, rp); });\n"
         "}\n"
         "function submit() {\n"
         "  var rp = window['" +
         name +
         "'];\n"
         "  var form = document.createElement('form');\n"
         "  form.method = 'POST';\n"
         "  form.action = '/';\n"
         "  var fields = {'" +
         name + "_action': rp && rp.action ? rp.action : 'none', '" + name +
         "_context': recordpaneHostState(rp)};\n"
         "  for (var field in fields) {\n"
         "    var input = document.createElement('input');\n"
         "    input.type = 'hidden';\n"
         "    input.name = field;\n"
         "    input.value = fields[field];\n"
         "    form.appendChild(input);\n"
         "  }\n"
         "  if (rp) rp.bSubmitted = true;\n"
         "  document.body.appendChild(form);\n"
         "  form.submit();\n"
         "}\n"
         "function recordpaneHostMessage(text) {\n"
         "  var shown = document.querySelector('p.recordpane-message');\n"
         "  if (!text) { if (shown) shown.parentNode.removeChild(shown); return; }\n"
         "  if (!shown) {\n"
         "    shown = document.createElement('p');\n"
         "    shown.className = 'recordpane-message';\n"
         "    document.body.insertBefore(shown, document.body.firstChild);\n"
         "  }\n"
         "  shown.textContent = text;\n"
         "}\n"
         "//]]>\n"
         "</script>\n";
}

// Whether a page state carries the mark of a client that transforms an XML web page's data itself: its main part
// opens with the word "xsl".
bool CarriesTransformMark(std::u16string_view state) {
  const std::string text = Utf16ToUtf8(state);
  const std::optional<PageStateHead> head = ReadPageStateHead(text);
  return head && head->word == "xsl";
}

// The numbers of the pages this server made. A page carries its number in its state, and a post names the page it
// came from by it. The engine replays a page's own changes when the page names another number than the last page
// made, which a host that keeps no object between requests needs; this server keeps its object, which holds those
// changes already, so that a replay would write them twice (two tabs on one page, a page made again by a reload).
class MadePages {
 public:
  enum class Post { Foreign, Current, OutOfDate };

  void Made(std::optional<std::int64_t> number) {
    if (!number) return;
    if (!firstMade_) firstMade_ = *number;
    made_.insert(*number);
    if (made_.size() > kKept) {
      made_.erase(made_.begin());
      forgottenBelow_ = *made_.begin();
    }
  }
  // The rows may have changed: a page made before now is out of date.
  void Changed() {
    if (!made_.empty()) currentFrom_ = *made_.rbegin() + 1;
  }
  // A page of this server made since its rows last changed, or made before that (or so long ago that its number
  // is forgotten); a number it never made (a page of another host or an earlier run, a state written by hand) is
  // foreign, left to the engine's rule.
  Post Classify(std::int64_t number) const {
    if (made_.contains(number)) return number >= currentFrom_ ? Post::Current : Post::OutOfDate;
    return forgottenBelow_ && number >= *firstMade_ && number < *forgottenBelow_ ? Post::OutOfDate : Post::Foreign;
  }

 private:
  static constexpr std::size_t kKept = 4096;  // the numbers of the pages made last
  std::set<std::int64_t> made_;
  std::optional<std::int64_t> firstMade_;
  std::optional<std::int64_t> forgottenBelow_;  // the numbers made below this one are forgotten
  std::int64_t currentFrom_ = 0;
};

// Whether an action only turns the page, which changes no row.
bool TurnsPage(std::u16string_view action) {
  const std::string text = Utf16ToUtf8(std::u16string(action));
  for (const std::string_view turn : {"pagenext", "pageprior", "pagefirst", "pagelast"}) {
    if (text.size() == turn.size() &&
        std::equal(text.begin(), text.end(), turn.begin(), [](char a, char b) { return std::tolower(a) == b; })) {
      return true;
    }
  }
  return false;
}

constexpr std::string_view kXslRequired = "<XSL-Required />";

// A text as a script string between double quotes that may stand in a character-data section of XML or in a
// script element: quotes, backslashes, line ends, "<", ">" and "&" as escapes.
std::string ScriptString(std::string_view text) {
  return "\"" +
         Replaced(text, {{'"', "\\\""},
                         {'\\', "\\\\"},
                         {'\n', "\\n"},
                         {'\r', "\\r"},
                         {'<', "\\u003c"},
                         {'>', "\\u003e"},
                         {'&', "\\u0026"}}) +
         "\"";
}

}  // namespace

bool Session::Serve(const std::string& kind, const std::string& address, std::string& error) {
  if (kind != "html" && kind != "xhtml" && kind != "xmlweb") {
    error = "--serve serves html, xhtml or xmlweb, not \"" + kind + "\"";
    return false;
  }
  // An XHTML page publishes its style sheet and scripts as files, and an XML web page its data and stylesheet
  // too, which the browser fetches beside it: unless the definition says where, they go to a private folder that
  // the server answers under /files/. The pictures of every page's graphs go there as well.
  const bool xhtml = kind == "xhtml";
  const bool xmlWeb = kind == "xmlweb";
  PageFiles files;
  const auto describe = [&](const std::u16string& request) { return Described(control_, request); };
  if (!(xhtml || xmlWeb ? files.Prepare(control_, describe, error) : files.MakeFolder(error))) return false;
  files.ServeGraphs(control_);
  if (xmlWeb && !files.PublishTreeIcons()) {
    error = "cannot write the tree icons of the page";
    return false;
  }
  constexpr std::string_view kLoopback = "127.0.0.1:";
  const std::string portText = address.starts_with(kLoopback) ? address.substr(kLoopback.size()) : std::string();
  if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(portText) > 65535) {
    error = "--serve listens on 127.0.0.1 only: ADDRESS is 127.0.0.1:PORT, not \"" + address + "\"";
    return false;
  }
  // A served page is a live page: it posts back to itself.
  if (Described(control_, u"recordpane.htmlrp") != u"yes") {
    const EngineText refused(rpModify(control_, Units(u"recordpane.htmlrp=yes")));
  }
  if (Described(control_, u"recordpane.htmlgen.selflink").empty()) {
    const EngineText refused(rpModify(control_, Units(u"recordpane.htmlgen.selfLink='/'")));
  }
  std::u16string objectName = Described(control_, u"recordpane.htmlgen.objectname");
  if (objectName.empty()) objectName = xhtml || xmlWeb ? u"webRP" : u"htmlrp";  // the pages' own default names
  for (char16_t& c : objectName) {
    if (c == u'-') c = u'_';
  }
  const std::string name = Utf16ToUtf8(objectName);
  const std::string title = Utf16ToUtf8(Described(control_, u"recordpane.title"));
  std::string message;  // what the last post answered, when it failed

  const auto described = [&] {
    files.BeginPage();
    const EngineText html(rpDescribe(control_, Units(xmlWeb  ? u"recordpane.data.xmlweb"
                                                     : xhtml ? u"recordpane.data.xhtml"
                                                             : u"recordpane.data.html")));
    return Utf16ToUtf8(FromUnits(html.text));
  };
  MadePages made;
  // The number of a page just made, from its state text: in the page, or in a script of the page's own files.
  const auto madeNumber = [&](const std::string& body) {
    std::optional<std::int64_t> number = MadePageNumber(body, name);
    constexpr std::string_view kFiles = "/files/";
    for (std::size_t at = body.find(kFiles); !number && at != std::string::npos; at = body.find(kFiles, at + 1)) {
      const std::string path = body.substr(at, body.find_first_of("\"' <>", at) - at);
      if (!path.ends_with(".js")) continue;
      const std::optional<PageAnswer> script = files.Answer(PageRequest{"GET", path, {}});
      if (script && script->status == 200) number = MadePageNumber(script->body, name);
    }
    made.Made(number);
  };
  auto page = [&](bool whole) {
    std::string body = described();
    if (xmlWeb && whole && body == kXslRequired) {
      // A page request is no callback: the state left by the last request (a first page, or a post from a client
      // without the transform mark) asks a callback to post instead. The page starts a page set of its own, as
      // a page without a posted state does.
      static_cast<void>(rpSetHTMLAction(control_, Units(u""), Units(u"(page -1)")));
      body = described();
    }
    madeNumber(body);
    if (!whole) return body;
    std::string out =
        std::string(xhtml ? "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                          : "<!DOCTYPE html>\n<html>\n") +
        "<head>\n<meta " +
        (xhtml ? "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />" : "charset=\"utf-8\">") +
        "\n<title>" + HtmlEscaped(title.empty() ? name : title) + "</title>\n<style>" +
        // An HTML page sizes its inputs with their borders; an XHTML page (and the XHTML of an XML web page) has
        // taken the borders out of the sizes already, so that its inputs keep the room their text needs inside.
        (xhtml || xmlWeb ? "" : "input, select, textarea { box-sizing: border-box; } ") +
        "hr { margin: 0; }\n"
        ".recordpane-message { color: #a00000; font: 10pt sans-serif; margin: 4px 0; }</style>\n" +
        CallbackScript(name) + "</head>\n<body>\n";
    if (!message.empty()) out += "<p class=\"recordpane-message\">" + HtmlEscaped(message) + "</p>\n";
    return out + body + "\n</body>\n</html>\n";
  };
  // The answer to a callback of an XML web page: the next page's data, which the client transforms with the
  // stylesheet it holds. The page is rendered as a callback's answer for this one request.
  const auto callbackData = [&] {
    const std::u16string before = Described(control_, u"recordpane.htmlgen.pageCallbackRendering");
    const EngineText on(rpModify(control_, Units(u"recordpane.htmlgen.pageCallbackRendering=yes")));
    std::string body = described();
    madeNumber(body);
    const EngineText back(rpModify(control_, Units(std::u16string(u"recordpane.htmlgen.pageCallbackRendering=") +
                                                   (before == u"yes" ? u"yes" : u"no"))));
    // The row script at the end of the data also shows what the action answered, as a page shows it above itself:
    // a refused action's reason, or nothing.
    const std::size_t end = body.rfind("]]>");
    if (end != std::string::npos) {
      body.insert(end, "\nif (typeof recordpaneHostMessage == 'function') recordpaneHostMessage(" +
                           ScriptString(message) + ");\n");
    }
    return body;
  };
  const auto field = [&](const PageRequest& request, const std::string& suffix) {
    const auto found = request.form.find(name + suffix);
    return found != request.form.end() ? Utf8ToUtf16(found->second).value_or(u"") : std::u16string();
  };
  auto act = [&](const PageRequest& request) {
    const std::u16string action = field(request, "_action");
    std::u16string state = field(request, "_context");
    const std::u16string posted = action == u"none" ? std::u16string() : action;
    message.clear();
    std::string utf8 = Utf16ToUtf8(state);
    if (const std::optional<PageStateHead> head = ReadPageStateHead(utf8)) {
      switch (made.Classify(head->pageNumber)) {
        case MadePages::Post::OutOfDate:
          message =
              "This page was out of date: its rows had changed since it was made, so nothing of it was "
              "applied. It shows the rows as they are now; make the change again.";
          std::fprintf(stderr, "recordpane: %s\n", message.c_str());
          return;
        case MadePages::Post::Current:
          // The object holds the page's own changes: only the user's are applied.
          if (head->changesEnd) {
            utf8.erase(head->changesBegin, *head->changesEnd - head->changesBegin);
            state = Utf8ToUtf16(utf8).value_or(state);
          }
          break;
        case MadePages::Post::Foreign:
          break;
      }
    }
    if (!TurnsPage(posted)) made.Changed();
    const int answer = rpSetHTMLAction(control_, Units(posted), Units(state));
    if (answer < 0) {
      message = "The action \"" + Utf16ToUtf8(posted) + "\" was refused (" + std::to_string(answer) + ")";
      const std::string reason = Utf16ToUtf8(FromUnits(rpGetMessageText(control_)));
      if (!reason.empty()) message += ": " + reason;
      std::fprintf(stderr, "recordpane: %s\n", message.c_str());
    }
  };

  PageServer server;
  const bool started = server.Start(
      static_cast<std::uint16_t>(std::stoi(portText)),
      [&](const PageRequest& request) {
        if (request.path == "/" && request.method == "GET")
          return PageAnswer{200, "text/html; charset=utf-8", page(true), {}};
        if (request.path == "/" && request.method == "POST") {
          act(request);
          return PageAnswer{303, "text/plain; charset=utf-8", "See /\n", "/"};
        }
        if (request.path == "/callback" && request.method == "POST") {
          // The data of an XML web page is only for a client that transforms it itself, as its page state says.
          // Another is told so before anything is done: it then posts the same action as a page.
          if (xmlWeb && !CarriesTransformMark(field(request, "_context"))) {
            return PageAnswer{200, "text/xml; charset=utf-8", std::string(kXslRequired), {}};
          }
          act(request);
          if (xmlWeb) return PageAnswer{200, "text/xml; charset=utf-8", callbackData(), {}};
          return PageAnswer{200, "text/html; charset=utf-8", page(false), {}};
        }
        if (request.path == "/favicon.ico") return PageAnswer{204, "image/x-icon", {}, {}};
        if (std::optional<PageAnswer> file = files.Answer(request)) return *file;
        return PageAnswer{404, "text/plain; charset=utf-8", "Not found\n", {}};
      },
      error);
  if (!started) return false;
  std::printf("serving http://127.0.0.1:%u/\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  server.Run();
  return true;
}

}  // namespace recordpane_cli
