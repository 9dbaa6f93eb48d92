/*
 * Exercises the export and import template lists through their function tables, as a host holding
 * plain interface pointers would. CreateExportDataList answers the head of a chain of three lists;
 * templates are made on their own, linked to each other, and handed to a list through
 * SetFirstTemplate, after which the export list frees the chain it can reach. The import list only
 * looks at the same templates through their import face. Each test that builds an export list ends
 * by releasing it to zero, so a wrong count or a missed template shows up as a leak or a double
 * free under the sanitizer.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "recordpane/templates.h"

namespace {

// Converts the pointer without copying, so the text must live as long as the result is used.
const RPChar* H(const char16_t* text) {
  return reinterpret_cast<const RPChar*>(text);
}

// The text a getter answers; "<absent>" for null.
std::u16string T(const RPChar* text) {
  return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"<absent>";
}

// A null name is passed on as null and leaves the template nameless. The caller has to delete the
// template or link it into an export list, which then frees it.
IRP_ExportDataXMLTemplate* XmlTemplate(const char16_t* name) {
  IRP_ExportDataXMLTemplate* made = CreateXMLTemplate();
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(made->table->SetName(made, name != nullptr ? H(name) : nullptr), RP_S_OK);
  return made;
}

// The end of the chain is no error: the status is still RP_S_OK and the answer is null.
IRP_ExportDataXMLTemplate* Next(IRP_ExportDataXMLTemplate* of) {
  IRP_ExportDataXMLTemplate* next = nullptr;
  EXPECT_EQ(of->table->GetNext(of, &next), RP_S_OK);
  return next;
}

// A name that is not found also answers RP_S_OK, with null as the result.
IRP_ExportDataXMLTemplate* Find(IRP_ExportDataXMLTemplate* from, const char16_t* name) {
  IRP_ExportDataXMLTemplate* found = nullptr;
  EXPECT_EQ(from->table->FindByName(from, H(name), &found), RP_S_OK);
  return found;
}

TEST(TemplateListExports, TheExportChainRunsXmlPdfXhtmlAndLivesWithItsHead) {
  IRP_DataTemplateList* head = CreateExportDataList();
  ASSERT_NE(head, nullptr);
  const IRP_DataTemplateListTable& list = *head->table;
  // FindList hands out a pointer without adding a reference: AddRef on the head further down
  // answers 2, not more, although the head was looked up too.
  IRP_DataTemplateList* pdf = list.FindList(head, RP_TEMPLATE_LIST_PDF);
  IRP_DataTemplateList* xhtml = list.FindList(head, RP_TEMPLATE_LIST_XHTML);
  ASSERT_NE(pdf, nullptr);
  ASSERT_NE(xhtml, nullptr);
  EXPECT_EQ(list.FindList(head, RP_TEMPLATE_LIST_XML), head);
  EXPECT_EQ(list.FindList(head, 3), nullptr);
  EXPECT_EQ(list.FindList(pdf, RP_TEMPLATE_LIST_XML), nullptr);  // the search runs from the list on
  EXPECT_EQ(list.GetNextList(head), pdf);
  EXPECT_EQ(list.GetNextList(pdf), xhtml);
  EXPECT_EQ(list.GetNextList(xhtml), nullptr);
  EXPECT_EQ(list.GetPreviousList(xhtml), pdf);
  EXPECT_EQ(list.GetPreviousList(head), nullptr);

  // Only the XML export list and the PDF settings have properties; only the PDF settings hold no templates.
  EXPECT_NE(list.GetProperties(head), nullptr);
  EXPECT_NE(list.GetProperties(pdf), nullptr);
  EXPECT_EQ(list.GetProperties(xhtml), nullptr);
  // The two refusals below leave this template without an owner; only the head accepts it.
  // Deleting it afterwards must also clear the head's first template, or the list would keep a
  // freed pointer.
  IRP_ExportDataXMLTemplate* stray = XmlTemplate(u"x");
  EXPECT_EQ(list.SetFirstTemplate(pdf, stray), RP_E_INVALIDARG);
  EXPECT_EQ(list.SetFirstTemplate(xhtml, stray), RP_E_INVALIDARG);  // an XML template in the XHTML list
  EXPECT_EQ(list.SetFirstTemplate(head, stray), RP_S_OK);
  EXPECT_EQ(stray->table->Delete(stray), RP_S_OK);
  EXPECT_EQ(list.GetFirstTemplate(head), nullptr);  // a deleted first template is never handed out again

  // The counts travel down the chain: the head's last release destroys all three (the sanitizer sees a leak
  // otherwise).
  EXPECT_EQ(list.AddRef(head), 2);
  // The PDF list starts at 1, the head's AddRef raised it to 2 and its own makes 3. The two
  // releases of the head take it back to 1, so one release is left to give.
  EXPECT_EQ(list.AddRef(pdf), 3);  // the PDF settings now outlive the head by one
  EXPECT_EQ(list.Release(head), 1);
  EXPECT_EQ(list.Release(head), 0);
  // The link back to the destroyed head is cleared, while the XHTML list is still held up by the
  // PDF list's remaining reference.
  EXPECT_EQ(list.GetPreviousList(pdf), nullptr);
  EXPECT_EQ(list.GetNextList(pdf), xhtml);
  EXPECT_EQ(list.Release(pdf), 0);
}

TEST(TemplateListExports, PropertiesStartAtTheirDefaultsAndKeepNumberAndTextApart) {
  IRP_DataTemplateList* head = CreateExportDataList();
  ASSERT_NE(head, nullptr);
  // Each cast must match the list asked: the head's properties are the XML kind, those of the PDF
  // list the PDF kind. They are not released separately and go with the chain.
  auto* xml = static_cast<IRP_ExportDataXMLTemplateListProp*>(head->table->GetProperties(head));
  IRP_DataTemplateList* pdfList = head->table->FindList(head, RP_TEMPLATE_LIST_PDF);
  auto* pdf = static_cast<IRP_ExportDataPDFProperties*>(head->table->GetProperties(pdfList));
  const IRP_ExportDataXMLTemplateListPropTable& x = *xml->table;
  const IRP_ExportDataPDFPropertiesTable& p = *pdf->table;

  EXPECT_EQ(x.GetHeadGroups(xml), 1);
  EXPECT_EQ(x.GetIncludeWhitespace(xml), 0);
  EXPECT_EQ(x.GetMetadataType(xml), 0);
  EXPECT_EQ(x.GetSaveMetadata(xml), 0);
  EXPECT_EQ(T(x.GetHeadGroupsExpression(xml)), u"<absent>");
  EXPECT_EQ(p.GetMethod(pdf), 0);
  EXPECT_EQ(p.GetCustomPostScript(pdf), 0);
  EXPECT_EQ(p.GetXslfopPrint(pdf), 0);
  EXPECT_EQ(T(head->table->GetUseTemplateName(head)), u"<absent>");

  // The head groups start at 1, so 0 is the value that proves the setter worked; the other numbers
  // start at 0 and get something else.
  EXPECT_EQ(x.SetHeadGroups(xml, 0), RP_S_OK);
  EXPECT_EQ(x.SetHeadGroupsExpression(xml, H(u"if(a > 1, 1, 0)")), RP_S_OK);
  EXPECT_EQ(x.SetIncludeWhitespace(xml, 1), RP_S_OK);
  EXPECT_EQ(x.SetMetadataType(xml, 2), RP_S_OK);
  EXPECT_EQ(x.SetSaveMetadata(xml, 1), RP_S_OK);
  EXPECT_EQ(p.SetMethod(pdf, 1), RP_S_OK);
  // Here the expression is set before the number, for the head groups after it. Both pairs read
  // back whole, so neither setter overwrites the other's value in either order.
  EXPECT_EQ(p.SetCustomPostScriptExpression(pdf, H(u"some text")), RP_S_OK);
  EXPECT_EQ(p.SetCustomPostScript(pdf, 7), RP_S_OK);
  EXPECT_EQ(p.SetXslfopPrint(pdf, 1), RP_S_OK);
  EXPECT_EQ(head->table->SetUseTemplateName(head, H(u"orders")), RP_S_OK);
  EXPECT_EQ(head->table->SetUseTemplateExpression(head, H(u"name_expr")), RP_S_OK);

  EXPECT_EQ(x.GetHeadGroups(xml), 0);
  EXPECT_EQ(T(x.GetHeadGroupsExpression(xml)), u"if(a > 1, 1, 0)");
  EXPECT_EQ(x.GetIncludeWhitespace(xml), 1);
  EXPECT_EQ(T(x.GetIncludeWhitespaceExpression(xml)), u"<absent>");
  EXPECT_EQ(x.GetMetadataType(xml), 2);
  EXPECT_EQ(x.GetSaveMetadata(xml), 1);
  EXPECT_EQ(p.GetMethod(pdf), 1);
  // The number comes back as 7, not reduced to a 0 or 1 flag.
  EXPECT_EQ(p.GetCustomPostScript(pdf), 7);
  EXPECT_EQ(T(p.GetCustomPostScriptExpression(pdf)), u"some text");
  EXPECT_EQ(p.GetXslfopPrint(pdf), 1);
  EXPECT_EQ(T(p.GetXslfopPrintExpression(pdf)), u"<absent>");
  EXPECT_EQ(T(head->table->GetUseTemplateName(head)), u"orders");
  EXPECT_EQ(T(head->table->GetUseTemplateExpression(head)), u"name_expr");
  EXPECT_EQ(p.SetCustomPostScriptExpression(pdf, nullptr), RP_S_OK);  // null: absent
  EXPECT_EQ(T(p.GetCustomPostScriptExpression(pdf)), u"<absent>");
  // Clearing the expression leaves the number alone.
  EXPECT_EQ(p.GetCustomPostScript(pdf), 7);
  EXPECT_EQ(head->table->Release(head), 0);
}

TEST(TemplateListExports, TemplatesLinkFindAndDeleteAsTheHostAsks) {
  IRP_DataTemplateList* head = CreateExportDataList();
  ASSERT_NE(head, nullptr);
  IRP_ExportDataXMLTemplate* a = XmlTemplate(u"a");
  IRP_ExportDataXMLTemplate* b = XmlTemplate(u"b");
  IRP_ExportDataXMLTemplate* c = XmlTemplate(nullptr);
  IRP_ExportDataXMLTemplate* d = XmlTemplate(u"d");
  // The table taken from one template serves all four, since they are of the same kind and each
  // call names its template.
  const IRP_ExportDataXMLTemplateTable& t = *a->table;
  EXPECT_EQ(head->table->SetFirstTemplate(head, a), RP_S_OK);
  // The chain is first a c, then b goes in before c. Inserting null is accepted and changes
  // nothing, while inserting a template after itself is refused, as it would link to itself.
  EXPECT_EQ(t.InsertAfter(a, c), RP_S_OK);
  EXPECT_EQ(t.InsertBefore(c, b), RP_S_OK);  // a b c
  EXPECT_EQ(t.InsertBefore(a, nullptr), RP_S_OK);
  EXPECT_EQ(t.InsertAfter(a, a), RP_E_INVALIDARG);
  EXPECT_EQ(head->table->GetFirstTemplate(head), a);
  EXPECT_EQ(Next(a), b);
  EXPECT_EQ(Next(b), c);
  EXPECT_EQ(Next(c), nullptr);
  IRP_ExportDataXMLTemplate* previous = nullptr;
  EXPECT_EQ(t.GetPrevious(c, &previous), RP_S_OK);
  EXPECT_EQ(previous, b);

  // The search runs from the template on; a template without a name is passed over.
  EXPECT_EQ(Find(a, u"b"), b);
  EXPECT_EQ(Find(b, u"a"), nullptr);
  // An empty name does not match the nameless c, although the search passes it.
  EXPECT_EQ(Find(a, u""), nullptr);

  // Every text of a template, set and read back; null makes it absent.
  struct Text {
    int32_t (*set)(IRP_ExportDataXMLTemplate*, const RPChar*);
    const RPChar* (*get)(IRP_ExportDataXMLTemplate*);
  };
  const Text texts[] = {{t.SetName, t.GetName},
                        {t.SetComment, t.GetComment},
                        {t.SetXml, t.GetXml},
                        {t.SetEncoding, t.GetEncoding},
                        {t.SetPublicId, t.GetPublicId},
                        {t.SetSystemId, t.GetSystemId},
                        {t.SetInternalSubset, t.GetInternalSubset},
                        {t.SetOptions, t.GetOptions}};
  int n = 0;
  for (const Text& text : texts) {
    // Gives each field its own value, "text 0" to "text 7". After the loop the XML, entry 2 of the
    // array, must still read "text 2", which shows that the later setters did not write into it.
    const std::u16string value = u"text " + std::u16string(1, static_cast<char16_t>(u'0' + n++));
    EXPECT_EQ(text.set(d, H(value.c_str())), RP_S_OK);
    EXPECT_EQ(T(text.get(d)), value);
  }
  EXPECT_EQ(T(t.GetXml(d)), u"text 2");
  EXPECT_EQ(t.SetComment(d, nullptr), RP_S_OK);
  EXPECT_EQ(T(t.GetComment(d)), u"<absent>");

  // Delete unlinks a template from its neighbours.
  EXPECT_EQ(t.Delete(b), RP_S_OK);
  EXPECT_EQ(Next(a), c);
  EXPECT_EQ(t.GetPrevious(c, &previous), RP_S_OK);
  EXPECT_EQ(previous, a);
  // Raw links take only live templates of the same kind.
  EXPECT_EQ(t.SetNext(c, d), RP_S_OK);
  // The pointer b is stale here and is only handed over as an address; the call has to refuse it
  // without relying on what it points to.
  EXPECT_EQ(t.SetNext(c, b), RP_E_INVALIDARG);  // freed
  IRP_ExportDataXHTMLTemplate* page = CreateXHTMLTemplate();
  // The cast gets past the C++ type check, so the refusal has to come from a check at run time.
  // Both refusals leave the earlier link from c to d in place.
  EXPECT_EQ(t.SetNext(c, reinterpret_cast<IRP_ExportDataXMLTemplate*>(page)), RP_E_INVALIDARG);
  EXPECT_EQ(page->table->Delete(page), RP_S_OK);
  EXPECT_EQ(Next(c), d);
  // Null out arguments are refused.
  EXPECT_EQ(t.GetNext(a, nullptr), RP_E_POINTER);
  EXPECT_EQ(t.FindByName(a, H(u"a"), nullptr), RP_E_POINTER);

  // The list deletes a, c and d with itself (the sanitizer sees a leak otherwise).
  EXPECT_EQ(head->table->Release(head), 0);
}

TEST(TemplateListExports, TheImportListSeesTheExportTemplatesAndOwnsNone) {
  IRP_DataTemplateList* exports = CreateExportDataList();
  IRP_DataTemplateList* imports = CreateImportDataList();
  ASSERT_NE(exports, nullptr);
  ASSERT_NE(imports, nullptr);
  IRP_ExportDataXMLTemplate* first = XmlTemplate(u"orders");
  IRP_ExportDataXMLTemplate* second = XmlTemplate(u"lines");
  EXPECT_EQ(first->table->SetXml(first, H(u"<orders/>")), RP_S_OK);
  EXPECT_EQ(first->table->InsertAfter(first, second), RP_S_OK);
  EXPECT_EQ(exports->table->SetFirstTemplate(exports, first), RP_S_OK);
  EXPECT_EQ(imports->table->FindList(imports, RP_TEMPLATE_LIST_XML), imports);
  EXPECT_EQ(imports->table->GetProperties(imports), nullptr);
  EXPECT_EQ(imports->table->SetFirstTemplate(imports, first), RP_E_INVALIDARG);  // the export face

  // The import face shows the same template, so text set through the export face is read here
  // without a copy step.
  IRP_ImportDataXMLTemplate* view = first->table->GetImportTemplate(first);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(imports->table->SetFirstTemplate(imports, view), RP_S_OK);
  const IRP_ImportDataXMLTemplateTable& v = *view->table;
  EXPECT_EQ(T(v.GetXml(view)), u"<orders/>");
  IRP_ImportDataXMLTemplate* next = nullptr;
  EXPECT_EQ(v.GetNext(view, &next), RP_S_OK);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(T(v.GetName(next)), u"lines");
  // Starts as a non-null pointer so that the null below proves GetNext wrote its answer at the end
  // of the chain.
  IRP_ImportDataXMLTemplate* last = view;
  EXPECT_EQ(v.GetNext(next, &last), RP_S_OK);
  EXPECT_EQ(last, nullptr);
  IRP_ImportDataXMLTemplate* found = nullptr;
  EXPECT_EQ(v.FindByName(view, H(u"lines"), &found), RP_S_OK);
  // Asking twice for the import face of one template gives the same pointer.
  EXPECT_EQ(found, next);

  // The export list owns the templates: once it is gone the import list holds none, and frees none.
  EXPECT_EQ(exports->table->Release(exports), 0);
  EXPECT_EQ(imports->table->GetFirstTemplate(imports), nullptr);
  EXPECT_EQ(imports->table->Release(imports), 0);
}

TEST(TemplateListExports, AChainLinkedIntoARingStillEnds) {
  IRP_DataTemplateList* head = CreateExportDataList();
  ASSERT_NE(head, nullptr);
  IRP_DataTemplateList* xhtml = head->table->FindList(head, RP_TEMPLATE_LIST_XHTML);
  IRP_ExportDataXHTMLTemplate* a = CreateXHTMLTemplate();
  IRP_ExportDataXHTMLTemplate* b = CreateXHTMLTemplate();
  const IRP_ExportDataXHTMLTemplateTable& t = *a->table;
  EXPECT_EQ(t.SetName(b, H(u"b")), RP_S_OK);
  EXPECT_EQ(t.SetXhtml(b, H(u"<p/>")), RP_S_OK);
  EXPECT_EQ(T(t.GetXhtml(b)), u"<p/>");
  EXPECT_EQ(t.SetNext(a, b), RP_S_OK);
  // Closes the ring a, b, a. A search for a missing name must stop after both templates instead of
  // following the links forever, and the release must not free a again when b leads back to it.
  EXPECT_EQ(t.SetNext(b, a), RP_S_OK);
  EXPECT_EQ(head->table->SetFirstTemplate(xhtml, a), RP_S_OK);
  // Set to a beforehand, so a search that failed to write its result would be noticed.
  IRP_ExportDataXHTMLTemplate* found = a;
  EXPECT_EQ(t.FindByName(a, H(u"missing"), &found), RP_S_OK);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(t.FindByName(a, H(u"b"), &found), RP_S_OK);
  EXPECT_EQ(found, b);
  EXPECT_EQ(head->table->Release(head), 0);  // frees both, once each
}

}  // namespace
