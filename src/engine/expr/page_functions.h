#pragma once
// The page functions PAGE(), PAGEABS(), PAGECOUNT(), PAGEACROSS() and PAGECOUNTACROSS(). They read what layout,
// pagination and printing keep in the instance and never change it; each answers at least 1 and never null.

namespace rp {

struct RPEvalContext;

// PAGE() (`absolute` false) and PAGEABS() (`absolute` true) for the context's row.
double rpEvalPage(const RPEvalContext& context, bool absolute);
double rpEvalPageCount(const RPEvalContext& context);
double rpEvalPageAcross(const RPEvalContext& context);
double rpEvalPageCountAcross(const RPEvalContext& context);

}  // namespace rp
