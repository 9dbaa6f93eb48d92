// The --serve step: the object's live web page on the loopback address, with what the page posts back applied to
// the object's rows before the page is generated again.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine_text.h"
#include "page_server.h"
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

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// The page's callback hook: the control's partial refresh posts its action and the page state to /callback and
// hands the answer to the control's handler.
std::string CallbackScript(const std::string& name) {
  return "<script>\n"
         "function callback(handler, action) {\n"
         "  var form = document.forms['" +
         name +
         "_submitForm'];\n"
         "  var state = form && form.elements['" +
         name + "_context'] ? form.elements['" + name +
         "_context'].value : '';\n"
         "  var body = '" +
         name + "_action=' + encodeURIComponent(action) + '&" + name +
         "_context=' + encodeURIComponent(state);\n"
         "  fetch('/callback', {method: 'POST', headers: {'Content-Type': 'application/x-www-form-urlencoded'},\n"
         "                      body: body})\n"
         "    .then(function (answer) { return answer.text(); })\n"
         "    .then(function (text) { handler(text, window['" +
         name +
         "']); });\n"
         "}\n"
         "</script>\n";
}

// The type of a file of the page's own folder, by its extension.
std::string FileType(const std::string& name) {
  const auto dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".xml" || extension == ".xsl") return "text/xml; charset=utf-8";
  return "application/octet-stream";
}

// A file that the page's generation wrote into `folder`, asked for as /files/NAME: only a plain name of a regular
// file directly inside it, nothing above or beside it.
PageAnswer FolderFile(const std::string& folder, const std::string& name) {
  const PageAnswer missing{404, "text/plain; charset=utf-8", "Not found\n", {}};
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.front() == '.') {
    return missing;
  }
  std::error_code failed;
  const std::filesystem::path path = std::filesystem::path(folder) / name;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, failed))) return missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return missing;
  return PageAnswer{200, FileType(name), std::string(std::istreambuf_iterator<char>(in), {}), {}};
}

// Removes the page's private folder when the server stops.
struct FolderRemoval {
  std::string folder;
  ~FolderRemoval() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

bool Session::Serve(const std::string& kind, const std::string& address, std::string& error) {
  if (kind != "html" && kind != "xhtml") {
    error = "--serve serves html or xhtml, not \"" + kind + "\"";
    return false;
  }
  const bool xhtml = kind == "xhtml";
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
  // An XHTML page publishes its style sheet and scripts as files: unless the definition says where, they go to a
  // private folder that the server answers under /files/.
  FolderRemoval files;
  if (xhtml) {
    std::string pattern = (std::filesystem::temp_directory_path() / "recordpane-page.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = "--serve cannot make a folder for the page's files";
      return false;
    }
    files.folder = pattern;
    std::u16string quoted = u"'";
    for (const char16_t c : Utf8ToUtf16(files.folder).value_or(u"")) {
      if (c == u'\'' || c == u'~') quoted += u'~';
      quoted += c;
    }
    quoted += u"'";
    for (const std::u16string clause : {u"cssgen", u"jsgen"}) {
      const std::u16string prefix = u"recordpane." + clause;
      if (Described(control_, prefix + u".publishpath").empty()) {
        const EngineText set(
            rpModify(control_, Units(prefix + u".publishPath=" + quoted + u" " + prefix + u".resourceBase='/files/'")));
      }
    }
  }
  std::u16string objectName = Described(control_, u"recordpane.htmlgen.objectname");
  if (objectName.empty()) objectName = xhtml ? u"webRP" : u"htmlrp";
  for (char16_t& c : objectName) {
    if (c == u'-') c = u'_';
  }
  const std::string name = Utf16ToUtf8(objectName);
  const std::string title = Utf16ToUtf8(Described(control_, u"recordpane.title"));
  std::string message;  // what the last post answered, when it failed

  auto page = [&](bool whole) {
    const EngineText html(rpDescribe(control_, Units(xhtml ? u"recordpane.data.xhtml" : u"recordpane.data.html")));
    const std::string body = Utf16ToUtf8(FromUnits(html.text));
    if (!whole) return body;
    std::string out =
        std::string(xhtml ? "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                            "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                          : "<!DOCTYPE html>\n<html>\n") +
        "<head>\n<meta " +
        (xhtml ? "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />" : "charset=\"utf-8\">") +
        "\n<title>" + HtmlEscaped(title.empty() ? name : title) +
        "</title>\n<style>input, select, textarea { box-sizing: border-box; } hr { margin: 0; }\n"
        ".recordpane-message { color: #a00000; font: 10pt sans-serif; margin: 4px 0; }</style>\n" +
        CallbackScript(name) + "</head>\n<body>\n";
    if (!message.empty()) out += "<p class=\"recordpane-message\">" + HtmlEscaped(message) + "</p>\n";
    return out + body + "\n</body>\n</html>\n";
  };
  auto act = [&](const PageRequest& request) {
    const auto field = [&](const std::string& suffix) {
      const auto found = request.form.find(name + suffix);
      return found != request.form.end() ? Utf8ToUtf16(found->second).value_or(u"") : std::u16string();
    };
    const std::u16string action = field("_action");
    const std::u16string state = field("_context");
    const std::u16string posted = action == u"none" ? std::u16string() : action;
    const int answer = rpSetHTMLAction(control_, Units(posted), Units(state));
    message.clear();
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
          act(request);
          return PageAnswer{200, "text/html; charset=utf-8", page(false), {}};
        }
        if (xhtml && request.path.starts_with("/files/") && request.method == "GET")
          return FolderFile(files.folder, request.path.substr(7));
        if (request.path == "/favicon.ico") return PageAnswer{204, "image/x-icon", {}, {}};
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
