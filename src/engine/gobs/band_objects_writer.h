#pragma once
// Writes the objects of a band back as clauses.

namespace rp {

class RPBand;
struct RPSyntaxOutput;

// Each object of the band writes its clause, in the band's list order; objects made at run time (the copies the
// label style makes) are left out. A null band writes nothing.
void rpWriteBandObjects(RPSyntaxOutput& output, const RPBand* band);

}  // namespace rp
