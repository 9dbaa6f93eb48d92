/* Export and import template lists that a host makes and edits itself. C99.
 *
 * CreateExportDataList makes a chain of three lists: the XML export list (id 0), the PDF export settings (id 1) and
 * the XHTML export list (id 2), linked in that order; CreateImportDataList makes an XML import list (id 0). The
 * lists are reference-counted: AddRef and Release of a list also count every list behind it in its chain, so the
 * lists of one chain live and die with its head. A new list has a count of 1; the caller releases it.
 *
 * Templates are not reference-counted. CreateXMLTemplate and CreateXHTMLTemplate make one that its caller owns;
 * once it is a list's first template, or linked behind or before one, the list owns it and deletes it when the
 * list is destroyed. The import list owns none: its first template is the import view (GetImportTemplate) of an
 * XML export list's template.
 *
 * Every operation is called through the object's own table, with the object as its first argument. Texts are
 * UTF-16 and terminated; a getter answers the stored text (null when absent), valid until the text is set again or
 * the object is destroyed; a setter keeps a copy of its text, null making the text absent. Operations without an
 * answer of their own return a status: RP_S_OK, or RP_E_POINTER for a null out argument, RP_E_INVALIDARG for an
 * argument that is not a live object of the right kind, RP_E_FAIL when the engine could not complete it. */
#ifndef RECORDPANE_TEMPLATES_H
#define RECORDPANE_TEMPLATES_H

#include <stdint.h>

#include "recordpane/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RP_S_OK, RP_E_FAIL and RP_E_INVALIDARG are those of recordpane/types.h. */
#define RP_E_POINTER ((RPHResult)0x80004003u)

/* List ids. The import list has id 0 too, in a chain of its own. */
#define RP_TEMPLATE_LIST_XML 0
#define RP_TEMPLATE_LIST_PDF 1
#define RP_TEMPLATE_LIST_XHTML 2

typedef struct IRP_DataTemplateList IRP_DataTemplateList;
typedef struct IRP_ExportDataXMLTemplateListProp IRP_ExportDataXMLTemplateListProp;
typedef struct IRP_ExportDataPDFProperties IRP_ExportDataPDFProperties;
typedef struct IRP_ExportDataXMLTemplate IRP_ExportDataXMLTemplate;
typedef struct IRP_ImportDataXMLTemplate IRP_ImportDataXMLTemplate;
typedef struct IRP_ExportDataXHTMLTemplate IRP_ExportDataXHTMLTemplate;

/* A list. Its templates are IRP_ExportDataXMLTemplate of the XML export list, IRP_ImportDataXMLTemplate of the
 * import list and IRP_ExportDataXHTMLTemplate of the XHTML export list; the PDF settings hold none. */
typedef struct IRP_DataTemplateListTable {
  /* The first list with that id in the chain, from this one on; null when none. */
  IRP_DataTemplateList* (*FindList)(IRP_DataTemplateList* self, int32_t id);
  void* (*GetFirstTemplate)(IRP_DataTemplateList* self);
  /* Stores the template (null: none) as it is: no template is linked, freed or counted. */
  int32_t (*SetFirstTemplate)(IRP_DataTemplateList* self, void* first);
  /* The template to use: its name, and the expression that follows the name. */
  const RPChar* (*GetUseTemplateName)(IRP_DataTemplateList* self);
  const RPChar* (*GetUseTemplateExpression)(IRP_DataTemplateList* self);
  int32_t (*SetUseTemplateName)(IRP_DataTemplateList* self, const RPChar* name);
  int32_t (*SetUseTemplateExpression)(IRP_DataTemplateList* self, const RPChar* expression);
  IRP_DataTemplateList* (*GetNextList)(IRP_DataTemplateList* self);
  IRP_DataTemplateList* (*GetPreviousList)(IRP_DataTemplateList* self);
  /* IRP_ExportDataXMLTemplateListProp of the XML export list, IRP_ExportDataPDFProperties of the PDF settings,
   * null for the others. */
  void* (*GetProperties)(IRP_DataTemplateList* self);
  /* The new count. Release destroys the list at 0. */
  int32_t (*AddRef)(IRP_DataTemplateList* self);
  int32_t (*Release)(IRP_DataTemplateList* self);
} IRP_DataTemplateListTable;
struct IRP_DataTemplateList {
  const IRP_DataTemplateListTable* table;
};

/* The options of an XML export. headGroups (1 when not set) and includewhitespace (0) are numbers, each with the
 * expression that may follow it; the metadata type is 0 none, 1 XML Schema, 2 DTD; save metadata 0 inside the
 * document, 1 in a file of its own. */
typedef struct IRP_ExportDataXMLTemplateListPropTable {
  int32_t (*GetHeadGroups)(IRP_ExportDataXMLTemplateListProp* self);
  const RPChar* (*GetHeadGroupsExpression)(IRP_ExportDataXMLTemplateListProp* self);
  int32_t (*SetHeadGroups)(IRP_ExportDataXMLTemplateListProp* self, int32_t value);
  int32_t (*SetHeadGroupsExpression)(IRP_ExportDataXMLTemplateListProp* self, const RPChar* expression);
  int32_t (*GetIncludeWhitespace)(IRP_ExportDataXMLTemplateListProp* self);
  const RPChar* (*GetIncludeWhitespaceExpression)(IRP_ExportDataXMLTemplateListProp* self);
  int32_t (*SetIncludeWhitespace)(IRP_ExportDataXMLTemplateListProp* self, int32_t value);
  int32_t (*SetIncludeWhitespaceExpression)(IRP_ExportDataXMLTemplateListProp* self, const RPChar* expression);
  int32_t (*GetMetadataType)(IRP_ExportDataXMLTemplateListProp* self);
  int32_t (*SetMetadataType)(IRP_ExportDataXMLTemplateListProp* self, int32_t type);
  int32_t (*GetSaveMetadata)(IRP_ExportDataXMLTemplateListProp* self);
  int32_t (*SetSaveMetadata)(IRP_ExportDataXMLTemplateListProp* self, int32_t where);
} IRP_ExportDataXMLTemplateListPropTable;
struct IRP_ExportDataXMLTemplateListProp {
  const IRP_ExportDataXMLTemplateListPropTable* table;
};

/* The PDF export settings: the method (0 through a PostScript printer, 1 through an XSL-FO formatter) and the
 * numbers of the custom-PostScript and print settings, each with the text that may follow it. A number setter
 * leaves the text alone, and a text setter the number. */
typedef struct IRP_ExportDataPDFPropertiesTable {
  int32_t (*GetMethod)(IRP_ExportDataPDFProperties* self);
  int32_t (*SetMethod)(IRP_ExportDataPDFProperties* self, int32_t method);
  int32_t (*GetCustomPostScript)(IRP_ExportDataPDFProperties* self);
  const RPChar* (*GetCustomPostScriptExpression)(IRP_ExportDataPDFProperties* self);
  int32_t (*SetCustomPostScript)(IRP_ExportDataPDFProperties* self, int32_t value);
  int32_t (*SetCustomPostScriptExpression)(IRP_ExportDataPDFProperties* self, const RPChar* text);
  int32_t (*GetXslfopPrint)(IRP_ExportDataPDFProperties* self);
  const RPChar* (*GetXslfopPrintExpression)(IRP_ExportDataPDFProperties* self);
  int32_t (*SetXslfopPrint)(IRP_ExportDataPDFProperties* self, int32_t value);
  int32_t (*SetXslfopPrintExpression)(IRP_ExportDataPDFProperties* self, const RPChar* text);
} IRP_ExportDataPDFPropertiesTable;
struct IRP_ExportDataPDFProperties {
  const IRP_ExportDataPDFPropertiesTable* table;
};

/* An XML export template. Templates of a list form a chain through their next and previous links. */
typedef struct IRP_ExportDataXMLTemplateTable {
  /* From this template on, following next, the first whose name equals `name`; *found is null when none. */
  int32_t (*FindByName)(IRP_ExportDataXMLTemplate* self, const RPChar* name, IRP_ExportDataXMLTemplate** found);
  int32_t (*GetNext)(IRP_ExportDataXMLTemplate* self, IRP_ExportDataXMLTemplate** next);
  int32_t (*GetPrevious)(IRP_ExportDataXMLTemplate* self, IRP_ExportDataXMLTemplate** previous);
  /* Links `other` in behind (before) this template. A list whose first template gets one before it keeps its
   * first template: the caller sets it. */
  int32_t (*InsertAfter)(IRP_ExportDataXMLTemplate* self, IRP_ExportDataXMLTemplate* other);
  int32_t (*InsertBefore)(IRP_ExportDataXMLTemplate* self, IRP_ExportDataXMLTemplate* other);
  /* Unlinks this template from its neighbours and frees it. A list whose first template it was keeps pointing
   * at it: the caller sets the list's first template. */
  int32_t (*Delete)(IRP_ExportDataXMLTemplate* self);
  const RPChar* (*GetName)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetName)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetComment)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetComment)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetXml)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetXml)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetEncoding)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetEncoding)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetPublicId)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetPublicId)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetSystemId)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetSystemId)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetInternalSubset)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetInternalSubset)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  const RPChar* (*GetOptions)(IRP_ExportDataXMLTemplate* self);
  int32_t (*SetOptions)(IRP_ExportDataXMLTemplate* self, const RPChar* text);
  /* The read-only import view of this template. */
  IRP_ImportDataXMLTemplate* (*GetImportTemplate)(IRP_ExportDataXMLTemplate* self);
  /* Set one link and change nothing else. */
  int32_t (*SetNext)(IRP_ExportDataXMLTemplate* self, IRP_ExportDataXMLTemplate* next);
  int32_t (*SetPrevious)(IRP_ExportDataXMLTemplate* self, IRP_ExportDataXMLTemplate* previous);
} IRP_ExportDataXMLTemplateTable;
struct IRP_ExportDataXMLTemplate {
  const IRP_ExportDataXMLTemplateTable* table;
};

/* The read-only view of an XML export template that an import list holds; its neighbours are import views too. */
typedef struct IRP_ImportDataXMLTemplateTable {
  int32_t (*FindByName)(IRP_ImportDataXMLTemplate* self, const RPChar* name, IRP_ImportDataXMLTemplate** found);
  int32_t (*GetNext)(IRP_ImportDataXMLTemplate* self, IRP_ImportDataXMLTemplate** next);
  int32_t (*GetPrevious)(IRP_ImportDataXMLTemplate* self, IRP_ImportDataXMLTemplate** previous);
  const RPChar* (*GetName)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetComment)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetXml)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetEncoding)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetPublicId)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetSystemId)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetInternalSubset)(IRP_ImportDataXMLTemplate* self);
  const RPChar* (*GetOptions)(IRP_ImportDataXMLTemplate* self);
} IRP_ImportDataXMLTemplateTable;
struct IRP_ImportDataXMLTemplate {
  const IRP_ImportDataXMLTemplateTable* table;
};

/* An XHTML export template; its operations behave as those of the XML export template of the same names. */
typedef struct IRP_ExportDataXHTMLTemplateTable {
  int32_t (*FindByName)(IRP_ExportDataXHTMLTemplate* self, const RPChar* name, IRP_ExportDataXHTMLTemplate** found);
  int32_t (*GetNext)(IRP_ExportDataXHTMLTemplate* self, IRP_ExportDataXHTMLTemplate** next);
  int32_t (*GetPrevious)(IRP_ExportDataXHTMLTemplate* self, IRP_ExportDataXHTMLTemplate** previous);
  int32_t (*InsertAfter)(IRP_ExportDataXHTMLTemplate* self, IRP_ExportDataXHTMLTemplate* other);
  int32_t (*InsertBefore)(IRP_ExportDataXHTMLTemplate* self, IRP_ExportDataXHTMLTemplate* other);
  int32_t (*Delete)(IRP_ExportDataXHTMLTemplate* self);
  const RPChar* (*GetName)(IRP_ExportDataXHTMLTemplate* self);
  int32_t (*SetName)(IRP_ExportDataXHTMLTemplate* self, const RPChar* text);
  const RPChar* (*GetComment)(IRP_ExportDataXHTMLTemplate* self);
  int32_t (*SetComment)(IRP_ExportDataXHTMLTemplate* self, const RPChar* text);
  const RPChar* (*GetXhtml)(IRP_ExportDataXHTMLTemplate* self);
  int32_t (*SetXhtml)(IRP_ExportDataXHTMLTemplate* self, const RPChar* text);
  int32_t (*SetNext)(IRP_ExportDataXHTMLTemplate* self, IRP_ExportDataXHTMLTemplate* next);
  int32_t (*SetPrevious)(IRP_ExportDataXHTMLTemplate* self, IRP_ExportDataXHTMLTemplate* previous);
} IRP_ExportDataXHTMLTemplateTable;
struct IRP_ExportDataXHTMLTemplate {
  const IRP_ExportDataXHTMLTemplateTable* table;
};

/* Each answers the new object, or null when memory runs out. */
RP_API IRP_ExportDataXMLTemplate* CreateXMLTemplate(void);
RP_API IRP_DataTemplateList* CreateExportDataList(void);
RP_API IRP_DataTemplateList* CreateImportDataList(void);
RP_API IRP_ExportDataXHTMLTemplate* CreateXHTMLTemplate(void);

#ifdef __cplusplus
}
#endif

#endif /* RECORDPANE_TEMPLATES_H */
