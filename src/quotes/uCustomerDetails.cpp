#include "quotes/uCustomerDetails.h"

#include "item/uItemDocument.h"

xCustomerDetails ReadCustomerDetails(pugi::xml_node customer) {
  xCustomerDetails details;
  details.name = ReadChildText(customer, "name");
  const pugi::xml_node stored = customer.child("details");
  details.address = ReadChildText(stored, "address");
  details.notes = ReadChildText(stored, "notes");
  for (pugi::xml_node contact : stored.children("contact"))
    details.contacts.push_back({ReadChildText(contact, "name"), ReadChildText(contact, "email"),
                                ReadChildText(contact, "tel")});
  return details;
}

void WriteCustomerDetails(const xCustomerDetails& details, pugi::xml_node customer) {
  customer.remove_child("details");
  const pugi::xml_node name = customer.child("name");
  pugi::xml_node stored =
      name ? customer.insert_child_after("details", name) : customer.prepend_child("details");
  WriteText(stored.append_child("address"), details.address);
  for (const xContactPerson& person : details.contacts) {
    if (person.name.empty() && person.email.empty() && person.telephone.empty()) continue;
    pugi::xml_node contact = stored.append_child("contact");
    WriteText(contact.append_child("name"), person.name);
    WriteText(contact.append_child("email"), person.email);
    WriteText(contact.append_child("tel"), person.telephone);
  }
  WriteText(stored.append_child("notes"), details.notes);
}
