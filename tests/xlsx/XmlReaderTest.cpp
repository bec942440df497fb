// The XML reader of the in-process readers: what a handler is told of well-formed parts
// (namespaces by scope, references, CDATA, line ends), what is refused (anything not
// well-formed, a document type, nesting past the limit), and that a part cut anywhere is
// refused without a read past its bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/model/ReaderLimits.h"
#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/XmlPart.h"

namespace tavlon::xlsx {
namespace {

// What a handler is told, as one line: "<{ns}name {ns}attribute=value>", "text", "</name>".
class Trace : public XmlElementHandler {
 public:
  void Start(std::string_view ns, std::string_view name,
             const std::vector<XmlAttribute>& attributes) override {
    Flush();
    trace += "<" + Qualified(ns, name);
    for (const XmlAttribute& attribute : attributes) {
      trace += " " + Qualified(attribute.ns, attribute.name) + "=" + std::string(attribute.value);
    }
    trace += ">";
  }
  void End(std::string_view, std::string_view name) override {
    Flush();
    trace += "</" + std::string(name) + ">";
  }
  void Text(std::string_view piece) override { text_ += piece; }

  std::string trace;

 private:
  static std::string Qualified(std::string_view ns, std::string_view name) {
    return (ns.empty() ? "" : "{" + std::string(ns) + "}") + std::string(name);
  }
  void Flush() {
    if (!text_.empty()) trace += "\"" + text_ + "\"";
    text_.clear();
  }
  std::string text_;
};

// The part's bytes in a buffer of exactly their size, so that the sanitizers see any read
// past them (a std::string has its terminating null beyond its size).
class ExactBuffer {
 public:
  explicit ExactBuffer(std::string_view bytes)
      : bytes_(std::make_unique<char[]>(bytes.size())), size_(bytes.size()) {
    std::memcpy(bytes_.get(), bytes.data(), bytes.size());
  }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

std::string Read(std::string_view xml) {
  const ExactBuffer buffer(xml);
  Trace trace;
  ReadXmlPart("part.xml", buffer.view(), trace);
  return trace.trace;
}

std::string Refusal(std::string_view xml) {
  try {
    Read(xml);
  } catch (const OfficeNeeded& refusal) {
    return refusal.what();
  }
  return "read";
}

std::string Nested(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<a>";
  for (int i = 0; i < depth; ++i) xml += "</a>";
  return xml;
}

TEST(XmlReader, WellFormedPartsAreToldAsWritten) {
  static const struct {
    const char* name;
    std::string_view xml;
    const char* trace;
  } kCases[] = {
      {"namespaces by scope",
       R"(<a xmlns="urn:d" xmlns:p="urn:p"><p:b p:x="1" y="2"/><c xmlns="urn:e"><d/></c><e/></a>)",
       "<{urn:d}a><{urn:p}b {urn:p}x=1 y=2></b><{urn:e}c><{urn:e}d></d></c><{urn:d}e></e></a>"},
      {"a default namespace undeclared", R"(<a xmlns="urn:d"><b xmlns=""/></a>)",
       "<{urn:d}a><b></b></a>"},
      {"a prefix bound again within", R"(<p:a xmlns:p="urn:1"><p:b xmlns:p="urn:2"/><p:c/></p:a>)",
       "<{urn:1}a><{urn:2}b></b><{urn:1}c></c></a>"},
      {"the prefix xml", R"(<a xml:space="preserve"/>)",
       "<a {http://www.w3.org/XML/1998/namespace}space=preserve></a>"},
      {"a namespace written with a reference", R"(<p:a xmlns:p="urn:&amp;"/>)", "<{urn:&}a></a>"},
      {"the five entities", "<a>1 &lt; 2 &amp;&amp; &quot;x&quot; &apos;y&apos; &gt;</a>",
       "<a>\"1 < 2 && \"x\" 'y' >\"</a>"},
      {"character references", "<a>&#65;&#x42;&#xe9;&#x3042;&#x1F363;&#0000067;</a>",
       "<a>\"AB\xC3\xA9\xE3\x81\x82\xF0\x9F\x8D\xA3"
       "C\"</a>"},
      {"attribute values", "<a v=\"x&amp;y&#10;z\" w=\"a\tb\r\nc\nd\re\" q = 'say \"hi\"' />",
       "<a v=x&y\nz w=a b c d e q=say \"hi\"></a>"},
      {"line ends in text", "<a>x\r\ny\rz\n</a>", "<a>\"x\ny\nz\n\"</a>"},
      {"CDATA", "<a><![CDATA[<b>&amp;\r\n]]>c</a>", "<a>\"<b>&amp;\nc\"</a>"},
      {"markup passed over",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c --><?pi x?><a><!-- in --><?pi?>t</a>\n"
       "<!-- after --> ",
       "<a>\"t\"</a>"},
      {"text around elements", "<a> <b>x</b> y </a>", "<a>\" \"<b>\"x\"</b>\" y \"</a>"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Read(c.xml), c.trace) << c.name;
  }
  EXPECT_NE(Read(Nested(spreadsheet::limits::kXmlDepth)), "");
}

TEST(XmlReader, WhatIsNotWellFormedIsRefusedNamingThePart) {
  static const struct {
    std::string_view xml;
    const char* reason;
  } kCases[] = {
      {"", "no root element"},
      {"  <!-- -->", "no root element"},
      {"<a b", "has no value"},
      {"<a", "ends inside a tag"},
      {"<", "has no name"},
      {"<a b=", "is not quoted"},
      {"<a b=\"x", "is not closed"},
      {"<a b=x/>", "is not quoted"},
      {"<a b/>", "has no value"},
      {"<a b=\"1\"c=\"2\"/>", "are not apart"},
      {"<a b=\"<\"/>", "holds '<'"},
      {"<a / >", "'/' is no end"},
      {"<a></b>", "the element a ends as b"},
      {"<a>", "ends inside the element a"},
      {"<a><b></a>", "the element b ends as a"},
      {"<a></a", "end tag is not closed"},
      {"<a>&bogus;</a>", "not declared"},
      {"<a>&amp</a>", "not declared"},
      {"<a>&#0;</a>", "no XML character"},
      {"<a>&#xD800;</a>", "no XML character"},
      {"<a>&#x110000;</a>", "no XML character"},
      {"<a>&#99999999999999999999;</a>", "no XML character"},
      {"<a>&#;</a>", "not closed by"},
      {"<a>&#x41</a>", "not closed by"},
      {"<a v=\"&lt\"/>", "not declared"},
      {"<p:a/>", "prefix p is not declared"},
      {"<p:a xmlns:p=\"\"/>", "bound to no namespace"},
      {"<a xmlns:=\"urn:x\"/>", "declared under no name"},
      {"<:a/>", "is no qualified name"},
      {"<a:b:c xmlns:a=\"urn:a\"/>", "is no qualified name"},
      {"<a/><b/>", "more follows the root element"},
      {"<a/>text", "more follows the root element"},
      {"text<a/>", "text stands before the root element"},
      {"<a><!-- x</a>", "a comment is not closed"},
      {"<a><![CDATA[x</a>", "a CDATA section is not closed"},
      {"<a><?pi </a>", "a processing instruction is not closed"},
      {"<a><!ELEMENT a></a>", "a declaration stands inside an element"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "declares a document type"},
      {"<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", "declares a document type"},
  };
  for (const auto& c : kCases) {
    const std::string refusal = Refusal(c.xml);
    EXPECT_TRUE(refusal.starts_with("the part part.xml ")) << c.xml << ": " << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << c.xml << ": " << refusal;
  }
  const std::string deep = Refusal(Nested(spreadsheet::limits::kXmlDepth + 1));
  EXPECT_NE(deep.find("nests more than the 256 levels of elements this reader takes in"),
            std::string::npos)
      << deep;
}

// A part cut short anywhere, as the 4-byte part "<a b" once was, is refused: never read past
// its last byte, never read as if whole.
TEST(XmlReader, APartCutAnywhereIsRefused) {
  const std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- c -->"
      "<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\" b='1' c=\"&amp;&#x3042;\"><?pi?>"
      "<b/>t&lt;u<![CDATA[v]]>\r\n<c d = \"e\t\"><x:d/></c><!-- e --></x:a>";
  ASSERT_NE(Read(xml), "");
  for (std::size_t size = 0; size < xml.size(); ++size) {
    const std::string refusal = Refusal(std::string_view(xml).substr(0, size));
    EXPECT_TRUE(refusal.starts_with("the part part.xml ")) << size << ": " << refusal;
  }
}

// Attribute values without references are handed over as views into the part, never copied.
TEST(XmlReader, PlainAttributeValuesAreViewsIntoThePart) {
  class Where : public XmlElementHandler {
   public:
    explicit Where(std::string_view part) : part_(part) {}
    void Start(std::string_view, std::string_view,
               const std::vector<XmlAttribute>& attributes) override {
      for (const XmlAttribute& attribute : attributes) {
        inPart.push_back(attribute.value.data() >= part_.data() &&
                         attribute.value.data() + attribute.value.size() <=
                             part_.data() + part_.size());
      }
    }
    void End(std::string_view, std::string_view) override {}
    void Text(std::string_view) override {}
    std::vector<bool> inPart;

   private:
    std::string_view part_;
  };
  const std::string xml = R"(<c r="A1" s="3" t="a&amp;b"><v a="x"/></c>)";
  Where where(xml);
  ReadXmlPart("part.xml", xml, where);
  EXPECT_EQ(where.inPart, (std::vector<bool>{true, true, false, true}));
}

}  // namespace
}  // namespace tavlon::xlsx
